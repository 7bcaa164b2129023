#include "tools/tessarn_map/export.h"

#include "tools/tessarn_map/layer_data.h"
#include "tools/tessarn_map/map_formats.h"
#include "tools/tessarn_map/map_load.h"

const char EXPORT_HELP[] =
    "usage: tessarn-map export FILE OUT.csv|OUT.tmj|OUT.tmx [--tiles TILES.dat] [--encoding E]\n"
    "Writes the map for other tools; the name's ending picks the form.\n"
    "  OUT.csv   100 lines of 100 tile numbers, one line per map row from the top,\n"
    "            cells from left to right\n"
    "  OUT.tmj   a Tiled JSON map (OUT.json also works): orthogonal, 100 x 100 cells,\n"
    "            one tile layer \"map\" holding each cell's tile number + 1, and a tileset:\n"
    "            the .tsx or PNG that tiles import cut the tile datafile from, if it is\n"
    "            in place and unchanged and holds every tile the map uses (the cells then\n"
    "            take its tile size); else the image OUT.tiles.png, written beside it\n"
    "            from the tile datafile, 40 x 40 tiles in the sheet's columns, reaching\n"
    "            the highest tile number the map uses, with no cell after the last;\n"
    "            tiles the datafile has no image for show the editor's placeholder.\n"
    "            Export says which tileset it is, and why.\n"
    "  OUT.tmx   a Tiled XML map, as OUT.tmj but in Tiled's own format, with the same\n"
    "            tileset\n"
    "  --tiles F the tile datafile for the tileset image; default ./tile.dat\n"
    "  --encoding E  how a .tmx holds the layer's cells: csv (the default), base64,\n"
    "            or base64 packed with zlib, gzip or zstd\n"
    "Each file written is replaced whole or not at all.\n";

int run_export(const std::vector<std::string> &args)
{
    const command_form form{"export", EXPORT_HELP, {"--tiles", "--encoding"}, 2,
                            "give a map file and the file to write"};
    command_line line;
    int code;
    if (!take_command_line(form, args, line, code))
        return code;
    const map_format *format = format_of(line.files[1]);
    if (!format)
        return usage_error("export", std::string("the output's name ends in ") + FORMAT_ENDINGS, EXPORT_HELP);
    layer_encoding encoding;
    const auto asked = line.options.find("--encoding");
    if (asked != line.options.end() && !format->layer_encodings)
        return usage_error("export", "--encoding is for a .tmx map", EXPORT_HELP);
    if (asked != line.options.end() && !encoding_named(asked->second, encoding))
        return usage_error("export", "--encoding is csv, base64, zlib, gzip or zstd", EXPORT_HELP);

    std::string error;
    map_cells_t cells;
    if (!load_map_file(line.files[0], cells, error) || !format->write(line, cells, error))
        return fail("export: " + error);
    return EXIT_DONE;
}
