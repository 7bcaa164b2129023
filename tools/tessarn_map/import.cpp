#include "tools/tessarn_map/import.h"

#include "map/map_record.h"
#include "tools/tessarn_map/map_formats.h"

const char IMPORT_HELP[] =
    "usage: tessarn-map import IN.csv|IN.tmj OUT.map\n"
    "Writes a map file the editor loads from a CSV (as export writes it, or Tiled's\n"
    "CSV export) or a Tiled JSON map (IN.json also works). Each cell's tile number\n"
    "is its GID minus the tileset's firstgid; the layer named \"map\" is read, or the\n"
    "only tile layer. Bad input is named by line or field and nothing is written:\n"
    "a map that is not 100 x 100, numbers outside 0 to 65535, empty cells (GID 0),\n"
    "flipped or rotated tiles, compressed layer data, several tilesets.\n"
    "Only a regular file of at most 64 MiB is read, and JSON nested at most 64 deep.\n"
    "OUT.map is replaced whole or not at all, as the editor saves.\n";

constexpr size_t MAX_INPUT_BYTES = 64u << 20;  // far above any 100 x 100 map in either form

int run_import(const std::vector<std::string> &args)
{
    const command_form form{"import", IMPORT_HELP, {}, 2, "give the file to read and the map file to write"};
    command_line line;
    int code;
    if (!take_command_line(form, args, line, code))
        return code;
    std::string error, text;
    const std::string &in = line.files[0], &out = line.files[1];
    const map_format *format = format_of(in);
    if (!format)
        return usage_error("import", std::string("the input's name ends in ") + FORMAT_ENDINGS, IMPORT_HELP);

    map_cells_t cells;
    if (!read_whole_file(in, MAX_INPUT_BYTES, text, error))
        return fail("import: " + error);
    if (!format->read(text, cells, error))
        return fail("import: " + in + ": " + error);
    if (!write_map_file(out.c_str(), cells.data(), error))
        return fail("import: " + error);
    return EXIT_DONE;
}
