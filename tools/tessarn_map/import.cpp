/*
 * Runs the import command in stages: options are parsed, the file is read whole, the format picked
 * by its name turns the text into a tiled_map, place_map turns that into a level, and the level is
 * written. Each stage needs the one before it and stops the command on failure, so the output is
 * not touched until the whole input has been accepted. Big intermediates are freed as soon as the
 * next stage has what it needs. What the options changed is reported only after the write
 * succeeds.
 */
#include "tools/tessarn_map/import.h"

#include <cstdio>

#include "io/printable_text.h"
#include "map/level.h"
#include "tools/tessarn_map/level_args.h"
#include "tools/tessarn_map/map_formats.h"
#include "tools/tessarn_map/map_load.h"
#include "tools/tessarn_map/whole_number.h"

// The limits are spelled out as text here, so a change to MAX_INPUT_BYTES or to the level's limits
// has to be made in this text too.
const char IMPORT_HELP[] =
    "usage: tessarn-map import IN.csv|IN.tmj|IN.tmx OUT.map [--size WxH [--at X,Y] [--crop X,Y] [--fill N]]\n"
    "                          [--empty N] [--ignore-flips] [--layer NAME]\n"
    "Writes the level file the editor loads from a CSV (as export writes it, or Tiled's\n"
    "CSV export), a Tiled JSON map (IN.json also works) or a Tiled XML map, in any\n"
    "layer encoding Tiled writes: XML <tile>, CSV, base64, zlib, gzip or zstd.\n"
    "The level keeps the map's size, every tile layer (at most 8; groups flattened in\n"
    "order) with its name and visibility, empty cells (GID 0, -1 in a CSV) and flipped\n"
    "tiles as they are, and every object layer in its place among the tile layers, with\n"
    "each object's id, name, type, place, size, rotation, shape, tile and properties;\n"
    "the map's tile size is the unit of the objects' places. Each cell's tile number is\n"
    "its GID minus the tileset's firstgid; all cells must fall in one tileset.\n"
    "  --size WxH      a level of W x H cells, the map placed into it:\n"
    "    --at X,Y      where the map's top-left cell goes; default 0,0\n"
    "    --fill N      the first layer's tile in the cells the map does not cover;\n"
    "                  default 0 (the layers above stay empty there)\n"
    "    --crop X,Y    a map larger than W x H gives the cells from cell X,Y (an\n"
    "                  infinite map's from the top-left of its chunks); without it,\n"
    "                  it is refused\n"
    "  --empty N       the first layer's empty cells take tile N\n"
    "  --ignore-flips  flipped tiles are taken unturned, and counted\n"
    "  --layer NAME    only the tile layer of that name\n"
    "A level is 1 to 4096 cells a side with at most 16777216 cells in all its layers.\n"
    "Isometric, staggered and hexagonal maps are refused; image layers are left out.\n"
    "Bad input is named by line, field or element and nothing is written. Only a\n"
    "regular file of at most 64 MiB is read, JSON nested at most 64 deep, and packed\n"
    "layer data is unpacked to the cells its size promises, no more.\n"
    "A plain level (100 x 100 cells, one layer, no empty or flipped cell, no objects)\n"
    "is written as the 20012-byte map file, any other as a level record.\n"
    "OUT.map is replaced whole or not at all.\n";

constexpr size_t MAX_INPUT_BYTES = 64u << 20;  // far above any map a level holds

// Null means the option was not given, which differs from an empty value. The pointer leads into
// line and is good only as long as line is.
static const std::string *option(const command_line &line, const char *name)
{
    const auto given = line.options.find(name);
    return given == line.options.end() ? nullptr : &given->second;
}

// Returns false every time, so that a check can set its reason and leave in one statement.
static bool refuse(std::string &error, const std::string &why)
{
    error = why;
    return false;
}

// --at, --crop and --fill say where the map goes in a size, so they need --size.
static bool parse_placing(const command_line &line, import_options &o, std::string &error)
{
    const std::string *size = option(line, "--size"), *at = option(line, "--at"), *crop = option(line, "--crop"),
                      *fill = option(line, "--fill");
    if (!size && (at || crop || fill))
        return refuse(error, "--at, --crop and --fill place the map into a size: give --size WxH with them");
    // Without --size the placing fields of o keep their defaults, and sized is not set.
    if (!size)
        return true;
    o.sized = true;
    if (!parse_size(*size, o.width, o.height))
        return refuse(error, "--size is WxH, as 400x30: " + level_size_rule());
    // Bounded by the largest level there can be, not by the width and height just parsed.
    if (at && !parse_corner(*at, 0, LEVEL_SIDE_MAX - 1, o.at_x, o.at_y))
        return refuse(error, "--at is X,Y, each from 0 to " + std::to_string(LEVEL_SIDE_MAX - 1));
    // Has a limit of its own, since this corner lies in the source map, which may be larger than a
    // level.
    if (crop && !parse_corner(*crop, 0, SOURCE_SIDE_MAX - 1, o.crop_x, o.crop_y))
        return refuse(error, "--crop is X,Y, each from 0 to " + std::to_string(SOURCE_SIDE_MAX - 1));
    if (fill && !parse_number(*fill, 0, TILE_MAX, o.fill))
        return refuse(error, "--fill is a tile number from 0 to 65535");
    // Kept apart from the corner: --crop 0,0 has the same numbers as no --crop, but only with the
    // option may a larger map be cut down.
    o.crop = crop != nullptr;
    return true;
}

static bool parse_import_options(const command_line &line, import_options &o, std::string &error)
{
    const std::string *empty = option(line, "--empty"), *layer = option(line, "--layer");
    if (!parse_placing(line, o, error))
        return false;
    if (empty && !parse_number(*empty, 0, TILE_MAX, o.empty))
        return refuse(error, "--empty is a tile number from 0 to 65535");
    o.ignore_flips = option(line, "--ignore-flips") != nullptr;
    // "" stands for no choice of layer; the CSV reader refuses any other value.
    o.layer = layer ? *layer : "";
    return true;
}


// What a level that is not the plain map file holds.
static std::string level_summary(const level &lv)
{
    size_t objects = 0;
    for (const object_layer &layer : lv.object_layers)
        objects += layer.objects.size();
    return cells_text(lv.width, lv.height) + ", " + counted(long(lv.layers.size()), "tile layer", "tile layers") +
           ", " + counted(long(lv.object_layers.size()), "object layer", "object layers") + " (" +
           counted(long(objects), "object", "objects") + ")";
}

// Says what the options did, and what the level holds when it is not plain.
static void tell(const std::string &in, const std::string &out, const import_options &o, const import_tally &t,
                 int image_layers, const level &lv)
{
    // The names go to the console, so they are escaped once here and used in that form in each
    // line below.
    const std::string from = escaped(in), to = escaped(out);
    // A 20 x 10 map in a 40 x 30 level covers 200 of 1200 cells, so the fill tile is named; a map
    // that covers them all gets no such ending. The string built for it lives until printf
    // returns, so its c_str() holds.
    if (o.sized)
        std::printf("%s: placed %s at %d,%d of %d x %d%s\n", from.c_str(), cells_text(t.width, t.height).c_str(),
                    o.at_x, o.at_y, o.width, o.height,
                    t.width * t.height < (long long)o.width * o.height
                        ? (", the other cells tile " + std::to_string(o.fill)).c_str()
                        : "");
    // Each count that is 0 prints nothing, so an import that changed nothing stays quiet about it.
    if (t.empties_filled)
        std::printf("%s: %d empty cells took tile %d (--empty)\n", from.c_str(), t.empties_filled, o.empty);
    if (t.flips_ignored)
        std::printf("%s: %d flipped tiles taken unturned (--ignore-flips)\n", from.c_str(), t.flips_ignored);
    if (t.ids_given)
        std::printf("%s: %d objects without an id of their own took new ones\n", from.c_str(), t.ids_given);
    if (image_layers)
        std::printf("%s: left out %s, which a level has no place for\n", from.c_str(),
                    counted(image_layers, "image layer", "image layers").c_str());
    if (!level_is_plain(lv))
        std::printf("%s: %s\n", to.c_str(), level_summary(lv).c_str());
}

int run_import(const std::vector<std::string> &args)
{
    // --ignore-flips stands in a list of its own because it takes no value; the others are
    // followed by one.
    const command_form form{"import", IMPORT_HELP, {"--size", "--at", "--crop", "--fill", "--empty", "--layer"}, 2,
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
    // Parsed before the file is opened, so a wrong option is answered with the usage text whatever
    // the input holds.
    if (!parse_import_options(line, options, error))
        return usage_error("import", error, IMPORT_HELP);

    tiled_map map;
    import_tally tally;
    level lv;
    if (!read_whole_file(in, MAX_INPUT_BYTES, text, error))
        return fail("import: " + error);
    // The reader gets only the layer's name; size, corner, fill and flips are left to place_map.
    // The result is kept in read so that the text can be freed before it is looked at, on success
    // and failure alike.
    const bool read = format->read(text, options.layer, map, error);
    // Swapping with an empty string gives the memory back, where clear() may keep the capacity.
    std::string().swap(text);  // the text, the map's GIDs and the level would otherwise sit in memory at once
    if (!read || !place_map(map, options, lv, tally, error))
        return fail("import: " + in + ": " + error);
    // Copied out first, because the next line empties map and tell still needs the count.
    const int image_layers = map.image_layers;
    // Frees the map's cells before the level is written; lv holds all that is needed from here on.
    map = tiled_map{};
    if (!write_level_file(out, lv, error))
        return fail("import: " + error);
    tell(in, out, options, tally, image_layers, lv);
    return EXIT_DONE;
}
