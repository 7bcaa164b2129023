#include "tools/tessarn_map/export.h"

#include "tools/tessarn_map/map_formats.h"
#include "tools/tessarn_map/map_load.h"

const char EXPORT_HELP[] =
    "usage: tessarn-map export FILE OUT.csv|OUT.tmj [--tiles TILES.dat]\n"
    "Writes the map for other tools; the name's ending picks the form.\n"
    "  OUT.csv   100 lines of 100 tile numbers, one line per map row from the top,\n"
    "            cells from left to right\n"
    "  OUT.tmj   a Tiled JSON map (OUT.json also works): orthogonal, 100 x 100 cells of\n"
    "            40 x 40, one tile layer \"map\" holding each cell's tile number + 1, and a\n"
    "            tileset whose image, OUT.tiles.png, is written beside it from the tile\n"
    "            datafile. The tileset reaches at least the highest tile number the map\n"
    "            uses; tiles the datafile has no image for show the editor's placeholder.\n"
    "  --tiles F the tile datafile for the tileset image; default ./tile.dat\n"
    "Each file written is replaced whole or not at all.\n";

int run_export(const std::vector<std::string> &args)
{
    const command_form form{"export", EXPORT_HELP, {"--tiles"}, 2, "give a map file and the file to write"};
    command_line line;
    int code;
    if (!take_command_line(form, args, line, code))
        return code;
    const map_format *format = format_of(line.files[1]);
    if (!format)
        return usage_error("export", std::string("the output's name ends in ") + FORMAT_ENDINGS, EXPORT_HELP);

    std::string error;
    map_cells_t cells;
    if (!load_map_file(line.files[0], cells, error) || !format->write(line, cells, error))
        return fail("export: " + error);
    return EXIT_DONE;
}
