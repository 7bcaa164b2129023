/*
 * Makes a level file from a command line: run_new checks the words, then the path, then builds the
 * level in memory and writes it. A bad command line leaves through usage_error and a trouble with
 * the file through fail, which keeps their exit codes apart. Each check comes before the write, so
 * a refused command makes no file.
 */
#include "tools/tessarn_map/new_level.h"

#include <sys/stat.h>

#include <cstdio>

#include "io/printable_text.h"
#include "map/level.h"
#include "tools/tessarn_map/level_args.h"
#include "tools/tessarn_map/map_load.h"
#include "tools/tessarn_map/tool_args.h"
#include "tools/tessarn_map/whole_number.h"

// The limits are typed out here, while the code takes them from constants and level_size_refusal;
// a changed limit needs both.
const char NEW_HELP[] =
    "usage: tessarn-map new FILE WxH [--layers N] [--tile T]\n"
    "Makes a level of W x H cells in FILE: its first tile layer all tile T (default 0),\n"
    "the layers above it empty, N tile layers in all (default 1, at most 8).\n"
    "A level is 1 to 4096 cells a side with at most 16777216 cells in all its layers;\n"
    "one of 100 x 100 cells in one layer is the 20012-byte map file, any other a level\n"
    "record. FILE must not exist yet: new never replaces a level (resize changes one).\n";

// Anything at the name counts, a dangling link or a FIFO too: new writes only where nothing is.
static bool something_at(const std::string &path)
{
    struct stat info;
    // lstat looks at a link itself, where stat would follow it and miss a dangling one.
    return lstat(path.c_str(), &info) == 0;
}

int run_new(const std::vector<std::string> &args)
{
    const command_form form{"new", NEW_HELP, {"--layers", "--tile"}, 2, "give the level file to make and its size WxH"};
    command_line line;
    int code;
    // False means the run ends here, with code as its exit code.
    if (!take_command_line(form, args, line, code))
        return code;
    const std::string &path = line.files[0];
    int width = 0, height = 0, layers = 1, tile = 0;
    if (!parse_size(line.files[1], width, height))
        return usage_error(form.name, "the size is WxH, as 400x30: " + level_size_rule(), form.help);
    if (line.options.count("--layers") && !parse_number(line.options["--layers"], 1, LEVEL_LAYERS_MAX, layers))
        return usage_error(form.name, "--layers is a number from 1 to " + std::to_string(LEVEL_LAYERS_MAX), form.help);
    if (line.options.count("--tile") && !parse_number(line.options["--tile"], 0, TILE_MAX, tile))
        return usage_error(form.name, "--tile is a tile number from 0 to 65535", form.help);
    // Waits for --layers, since the cells of all layers count together: 4096x4096 just fits in one
    // layer and is refused with two.
    const std::string refusal = level_size_refusal(width, height, layers);
    if (!refusal.empty())
        return usage_error(form.name, refusal, form.help);
    if (something_at(path))
        return fail("new: " + path + " exists; new makes a level only where there is none, and resize changes one");

    std::string error;
    // With 400x30, three layers and tile 5, the first layer holds 12000 cells of tile 5 and the
    // other two are empty.
    const level lv = make_level(width, height, layers, tile_cell(tile));
    if (!write_level_file(path, lv, error))
        return fail("new: " + error);
    std::printf("%s: %s in %s, the first all tile %d\n", escaped(path).c_str(), cells_text(width, height).c_str(),
                counted(layers, "tile layer", "tile layers").c_str(), tile);
    return EXIT_DONE;
}
