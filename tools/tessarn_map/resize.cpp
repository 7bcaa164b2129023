/*
 * Changes a level's size by building a second level with the old cells placed at an offset, then
 * writing it over the file it came from. The arguments are checked before the file is read; the
 * limit on cells in all layers has to wait until the level is loaded, because it depends on the
 * number of layers. The old level is kept to the end for the report.
 */
#include "tools/tessarn_map/resize.h"

#include <algorithm>
#include <cstdio>

#include "io/printable_text.h"
#include "map/level.h"
#include "tools/tessarn_map/level_args.h"
#include "tools/tessarn_map/level_place.h"
#include "tools/tessarn_map/map_load.h"
#include "tools/tessarn_map/tool_args.h"
#include "tools/tessarn_map/whole_number.h"

const char RESIZE_HELP[] =
    "usage: tessarn-map resize FILE WxH [--at X,Y] [--fill T]\n"
    "Changes the size of the level in FILE to W x H cells, its cells placed with their\n"
    "top-left at cell X,Y of the new size (default 0,0; a negative X or Y cuts off the\n"
    "left or the top). The new cells are tile T (default 0) on the first layer and\n"
    "empty above; every object moves with the cells. Every layer, its name and its\n"
    "visibility stay. A level is 1 to 4096 cells a side with at most 16777216 cells in\n"
    "all its layers; one of 100 x 100 cells in one layer, without empty or flipped cells\n"
    "or objects, is the 20012-byte map file, any other a level record.\n"
    "FILE is replaced whole or not at all.\n";

// How much of the old level's columns (or rows) a side of `to` cells keeps, placed at `at`.
static int kept_of(int from, int to, int at) { return std::max(0, std::min(from, to - at) - std::max(0, -at)); }

int run_resize(const std::vector<std::string> &args)
{
    const command_form form{"resize", RESIZE_HELP, {"--at", "--fill"}, 2, "give the level file and its new size WxH"};
    command_line line;
    int code;
    if (!take_command_line(form, args, line, code))
        return code;
    const std::string &path = line.files[0];
    // Options not given leave these zeros in place: the old corner at 0,0 and new cells of tile 0.
    int width = 0, height = 0, at_x = 0, at_y = 0, fill = 0;
    if (!parse_size(line.files[1], width, height))
        return usage_error(form.name, "the size is WxH, as 400x30: " + level_size_rule(), form.help);
    // A negative corner cuts cells off the left or top. At either bound, none of the old cells
    // remain. Testing count first keeps operator[] from adding an empty option.
    if (line.options.count("--at") && !parse_corner(line.options["--at"], -LEVEL_SIDE_MAX, LEVEL_SIDE_MAX, at_x, at_y))
        return usage_error(form.name, "--at is X,Y, each from -" + std::to_string(LEVEL_SIDE_MAX) + " to " +
                                          std::to_string(LEVEL_SIDE_MAX),
                           form.help);
    if (line.options.count("--fill") && !parse_number(line.options["--fill"], 0, TILE_MAX, fill))
        return usage_error(form.name, "--fill is a tile number from 0 to 65535", form.help);

    std::string error;
    level lv;
    if (!load_level_file(path, lv, error))
        return fail("resize: " + error);
    // A size that passed parse_size can still be too big here: 4096 x 4096 cells are 16777216, the
    // whole allowance, so they fit in one layer but not in two.
    const std::string refusal = level_size_refusal(width, height, (long long)lv.layers.size());
    if (!refusal.empty())
        return fail("resize: " + path + ": " + refusal);
    // A separate level, since the report below still needs the old width and height from lv.
    const level resized = placed_level(lv, width, height, at_x, at_y, tile_cell(fill));
    // The first write to path: a refusal or failed load above has already returned.
    if (!write_level_file(path, resized, error))
        return fail("resize: " + error);
    // kept_of works out each side by itself. From 100 columns to 60 at -10, it is min(100, 70) -
    // 10, so 60 are kept; at 80 it is min(100, -20) - 0, which is raised to 0.
    std::printf("%s: %s to %s, the old top-left cell at %d,%d; %d x %d of the old cells kept\n",
                escaped(path).c_str(), cells_text(lv.width, lv.height).c_str(), cells_text(width, height).c_str(), at_x,
                at_y, kept_of(lv.width, width, at_x), kept_of(lv.height, height, at_y));
    return EXIT_DONE;
}
