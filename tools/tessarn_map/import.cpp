#include "tools/tessarn_map/import.h"

#include <cstdio>

#include "map/map_record.h"
#include "tools/tessarn_map/map_formats.h"
#include "tools/tessarn_map/whole_number.h"

const char IMPORT_HELP[] =
    "usage: tessarn-map import IN.csv|IN.tmj|IN.tmx OUT.map [--at X,Y] [--crop X,Y] [--fill N]\n"
    "                          [--empty N] [--ignore-flips] [--layer NAME]\n"
    "Writes a map file the editor loads from a CSV (as export writes it, or Tiled's\n"
    "CSV export), a Tiled JSON map (IN.json also works) or a Tiled XML map, in any\n"
    "layer encoding Tiled writes: XML <tile>, CSV, base64, zlib, gzip or zstd.\n"
    "Each cell's tile number is its GID minus the tileset's firstgid; all cells\n"
    "must fall in one tileset. The layer named \"map\" is read, or the only tile layer.\n"
    "  --at X,Y        a map smaller than 100 x 100 goes here; default 0,0, the top left\n"
    "  --fill N        the tile of the cells a smaller map does not cover; default 0\n"
    "  --crop X,Y      a larger map gives the 100 x 100 cells from cell X,Y (an infinite\n"
    "                  map's from the top-left of its chunks); without it it is refused\n"
    "  --empty N       empty cells (GID 0, -1 in a CSV) take tile N; without it they\n"
    "                  are refused\n"
    "  --ignore-flips  flipped or rotated tiles are taken unturned, and counted;\n"
    "                  without it they are refused\n"
    "  --layer NAME    the tile layer to read when there are several\n"
    "Isometric, staggered and hexagonal maps are refused. Bad input is named by line,\n"
    "field or element and nothing is written. Only a regular file of at most 64 MiB\n"
    "is read, JSON nested at most 64 deep, and packed layer data is unpacked to the\n"
    "cells its size promises, no more.\n"
    "OUT.map is replaced whole or not at all, as the editor saves.\n";

constexpr size_t MAX_INPUT_BYTES = 64u << 20;  // far above any map import can place or crop

static const std::string *option(const command_line &line, const char *name)
{
    const auto given = line.options.find(name);
    return given == line.options.end() ? nullptr : &given->second;
}

// "X,Y", each from 0 to hi.
static bool parse_corner(const std::string &text, int hi, int &x, int &y)
{
    const size_t comma = text.find(',');
    return comma != std::string::npos && parse_number(text.substr(0, comma), 0, hi, x) &&
           parse_number(text.substr(comma + 1), 0, hi, y);
}

static bool refuse(std::string &error, const std::string &why)
{
    error = why;
    return false;
}

static bool parse_import_options(const command_line &line, import_options &o, std::string &error)
{
    const std::string *at = option(line, "--at"), *crop = option(line, "--crop"), *fill = option(line, "--fill"),
                      *empty = option(line, "--empty"), *layer = option(line, "--layer");
    if (at && !parse_corner(*at, MAP_RECORD_SIDE - 1, o.at_x, o.at_y))
        return refuse(error, "--at is X,Y, each from 0 to 99");
    if (crop && !parse_corner(*crop, SOURCE_SIDE_MAX - 1, o.crop_x, o.crop_y))
        return refuse(error, "--crop is X,Y, each from 0 to " + std::to_string(SOURCE_SIDE_MAX - 1));
    if (fill && !parse_number(*fill, 0, TILE_MAX, o.fill))
        return refuse(error, "--fill is a tile number from 0 to 65535");
    if (empty && !parse_number(*empty, 0, TILE_MAX, o.empty))
        return refuse(error, "--empty is a tile number from 0 to 65535");
    o.crop = crop != nullptr;
    o.ignore_flips = option(line, "--ignore-flips") != nullptr;
    o.layer = layer ? *layer : "";
    return true;
}

// Says what the options did, when the map was not simply 100 x 100.
static void tell(const std::string &in, const import_options &o, const import_tally &t)
{
    if (t.width != MAP_RECORD_SIDE || t.height != MAP_RECORD_SIDE || o.at_x || o.at_y || o.crop)
        std::printf("%s: placed %lld x %lld cells at %d,%d%s\n", in.c_str(), t.width, t.height, o.at_x, o.at_y,
                    t.width * t.height < MAP_RECORD_CELLS ? (", the other cells tile " + std::to_string(o.fill)).c_str() : "");
    if (t.empties_filled)
        std::printf("%s: %d empty cells took tile %d (--empty)\n", in.c_str(), t.empties_filled, o.empty);
    if (t.flips_ignored)
        std::printf("%s: %d flipped or rotated cells taken unturned (--ignore-flips)\n", in.c_str(), t.flips_ignored);
}

int run_import(const std::vector<std::string> &args)
{
    const command_form form{"import", IMPORT_HELP, {"--at", "--crop", "--fill", "--empty", "--layer"}, 2,
                            "give the file to read and the map file to write", {"--ignore-flips"}};
    command_line line;
    int code;
    if (!take_command_line(form, args, line, code))
        return code;
    std::string error, text;
    const std::string &in = line.files[0], &out = line.files[1];
    const map_format *format = format_of(in);
    if (!format)
        return usage_error("import", std::string("the input's name ends in ") + FORMAT_ENDINGS, IMPORT_HELP);
    import_options options;
    if (!parse_import_options(line, options, error))
        return usage_error("import", error, IMPORT_HELP);

    tiled_map map;
    import_tally tally;
    map_cells_t cells;
    if (!read_whole_file(in, MAX_INPUT_BYTES, text, error))
        return fail("import: " + error);
    if (!format->read(text, options.layer, map, error) || !place_layer(map, options, cells, tally, error))
        return fail("import: " + in + ": " + error);
    if (!write_map_file(out.c_str(), cells.data(), error))
        return fail("import: " + error);
    tell(in, options, tally);
    return EXIT_DONE;
}
