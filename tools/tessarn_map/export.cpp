/*
 * Runs the export command: the command line is checked in full, then the level is loaded and
 * handed to the writer of the format that the output's name selects. The format's own fields
 * decide which options it accepts, so the checks here name no endings. A wrong option ends in
 * usage_error before the level is loaded; a load or write that fails ends in fail, with the reason
 * both leave in error.
 */
#include "tools/tessarn_map/export.h"

#include "tools/tessarn_map/layer_data.h"
#include "tools/tessarn_map/map_formats.h"
#include "tools/tessarn_map/map_load.h"

const char EXPORT_HELP[] =
    "usage: tessarn-map export FILE OUT.csv|OUT.tmj|OUT.tmx [--tiles TILES.dat] [--encoding E] [--layer N|NAME]\n"
    "Writes the level for other tools; the name's ending picks the form.\n"
    "  OUT.csv   one tile layer: a line per row from the top, cells from left to right,\n"
    "            as Tiled's CSV export writes them: the tile number, -1 for an empty\n"
    "            cell, the flip flags in the top bits (negative when flipped left to right)\n"
    "  OUT.tmj   a Tiled JSON map (OUT.json also works): orthogonal, of the level's size,\n"
    "            every tile layer with its name and visibility, each cell its tile number\n"
    "            + 1 with its flip flags (0 when empty), every object layer in its place,\n"
    "            and a tileset: the .tsx or PNG that tiles import cut the tile datafile\n"
    "            from, if it is in place and unchanged and holds every tile the level uses;\n"
    "            else the image OUT.tiles.png, written beside it from the tile datafile,\n"
    "            40 x 40 tiles in the sheet's columns, reaching the highest tile number the\n"
    "            level uses, with no cell after the last; tiles the datafile has no image\n"
    "            for show the editor's placeholder. Export says which tileset it is, and\n"
    "            why. The map's cells are the level's cell size, in which its objects lie;\n"
    "            a level without objects takes the tileset's tile size.\n"
    "  OUT.tmx   a Tiled XML map, as OUT.tmj but in Tiled's own format, with the same\n"
    "            tileset\n"
    "  --tiles F the tile datafile for the tileset image; default ./tile.dat\n"
    "  --encoding E  how a .tmx holds the layers' cells: csv (the default), base64,\n"
    "            or base64 packed with zlib, gzip or zstd\n"
    "  --layer L the layer a .csv holds: its number from 1, bottom first, or its name;\n"
    "            default the first\n"
    "Each file written is replaced whole or not at all.\n";

int run_export(const std::vector<std::string> &args)
{
    // Lists the options that take a value, then the number of file names: files[0] is the level to
    // read, files[1] the file to write.
    const command_form form{"export", EXPORT_HELP, {"--tiles", "--encoding", "--layer"}, 2,
                            "give a map file and the file to write"};
    command_line line;
    int code;
    // When this is false the command ends here, and code is its exit code.
    if (!take_command_line(form, args, line, code))
        return code;
    const map_format *format = format_of(line.files[1]);
    if (!format)
        return usage_error("export", std::string("the output's name ends in ") + FORMAT_ENDINGS, EXPORT_HELP);
    // Serves only to check the name given: the value goes no further than this function, and the
    // writer gets the whole line, options included.
    layer_encoding encoding;
    const auto asked = line.options.find("--encoding");
    // Comes before the check of the name, so an output that takes no encoding is refused for that,
    // even when the value is misspelt too.
    if (asked != line.options.end() && !format->layer_encodings)
        return usage_error("export", "--encoding is for a .tmx map", EXPORT_HELP);
    if (asked != line.options.end() && !encoding_named(asked->second, encoding))
        return usage_error("export", "--encoding is csv, base64, zlib, gzip or zstd", EXPORT_HELP);
    if (line.options.count("--layer") && !format->one_layer)
        return usage_error("export", "--layer is for a .csv, which holds one layer; a Tiled map holds them all",
                           EXPORT_HELP);

    std::string error;
    level lv;
    // The || stops at the first failure, so a level that did not load never reaches the writer.
    if (!load_level_file(line.files[0], lv, error) || !format->write(line, lv, error))
        return fail("export: " + error);
    return EXIT_DONE;
}
