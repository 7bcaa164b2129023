/*
 * Prints a report on one file and turns the outcome into an exit code. run_info reads the file's
 * head for its size, tries to load the level, and then picks the report by the bytes of the head,
 * not by whether loading worked: tell_level_record for a level record, tell_map_file for anything
 * else. Both finish in print_level when the level loaded, which prints each layer and gathers the
 * tile counts of all of them. A map file that did not load can still have its stored cells
 * counted.
 */
#include "tools/tessarn_map/info.h"

#include <cstdio>
#include <map>

#include "io/printable_text.h"
#include "map/level_file.h"
#include "map/level_record.h"
#include "tools/tessarn_map/level_args.h"
#include "tools/tessarn_map/level_facts.h"
#include "tools/tessarn_map/map_load.h"
#include "tools/tessarn_map/tool_args.h"

const char INFO_HELP[] =
    "usage: tessarn-map info FILE\n"
    "Tells whether the editor would load FILE and, if not, why; shows its size in\n"
    "bytes, the version of a map file with the bytes that hold it, the level's size,\n"
    "each tile layer (its name, whether it is hidden, the tiles it uses, its empty and\n"
    "flipped cells), each object layer (its name, its objects by shape) and how many\n"
    "cells use each tile.\n"
    "Exit code 0 if the editor loads the file, 1 if not.\n";

// The heading counts the map's entries, so it gives the number of different tiles, not of cells.
// std::map keeps its keys sorted, so tiles print in ascending order.
static void print_tile_counts(const std::map<int, long long> &counts, bool loadable)
{
    std::printf("tiles used: %zu different%s\n", counts.size(),
                loadable ? "" : " (as stored; the editor would not load them)");
    for (const auto &[tile, cells_with_it] : counts)
        std::printf("  tile %5d: %5lld cells\n", tile, cells_with_it);
}


static std::string hidden_mark(bool hidden) { return hidden ? " (hidden)" : ""; }

// Adds to all_tiles and never clears it, so the caller passes an empty map. A tile in 30 cells of
// one layer and 12 of the next ends at 42 there, while each layer's own line counts it as one tile
// used.
static void print_tile_layers(const level &lv, std::map<int, long long> &all_tiles)
{
    for (size_t i = 0; i < lv.layers.size(); ++i) {
        const layer_facts facts = facts_of(lv, int(i));
        std::printf("layer %zu \"%s\"%s: %s used, %s, %s\n", i + 1, escaped(lv.layers[i].name).c_str(),
                    hidden_mark(lv.layers[i].hidden).c_str(), counted(long(facts.tiles.size()), "tile", "tiles").c_str(),
                    counted(facts.empty, "empty cell", "empty cells").c_str(),
                    counted(facts.flipped, "flipped cell", "flipped cells").c_str());
        for (const auto &[tile, cells] : facts.tiles)
            all_tiles[tile] += cells;
    }
}

static void print_object_layers(const level &lv)
{
    for (size_t i = 0; i < lv.object_layers.size(); ++i) {
        const object_layer &layer = lv.object_layers[i];
        // Keyed by the shape's integer value, so shapes are listed in that order, and a shape with
        // no object in the layer is left out.
        std::map<int, long long> by_shape;
        for (const level_object &o : layer.objects)
            ++by_shape[int(o.shape)];
        std::string shapes;
        // The first shape is led in by a colon and the later ones by a comma. A layer without
        // objects leaves the text empty, and its line ends right after the object count.
        for (const auto &[shape, count] : by_shape)
            shapes += (shapes.empty() ? ": " : ", ") + shapes_text(count, object_shape(shape));
        std::printf("object layer %zu \"%s\"%s, above %s: %s%s\n", i + 1, escaped(layer.name).c_str(),
                    hidden_mark(layer.hidden).c_str(),
                    counted(layer.above_tile_layers, "tile layer", "tile layers").c_str(),
                    counted(long(layer.objects.size()), "object", "objects").c_str(), shapes.c_str());
    }
}

static void print_level(const level &lv)
{
    std::printf("level: %d x %d cells of %d x %d pixels, %s, %s\n", lv.width, lv.height, lv.cell_w_px, lv.cell_h_px,
                counted(long(lv.layers.size()), "tile layer", "tile layers").c_str(),
                counted(long(lv.object_layers.size()), "object layer", "object layers").c_str());
    std::map<int, long long> all_tiles;
    print_tile_layers(lv, all_tiles);
    print_object_layers(lv);
    print_tile_counts(all_tiles, true);
}

// A map file record: the editor's verdict, its version, and its cells
// even when the version is refused.
static int tell_map_file(const std::string &path, const level &lv, bool loaded)
{
    // check_map_file gets only a pointer, so the buffer must have its full length here. The cells
    // mean something only when has_cells is set; before that they are the zeros of this line,
    // which would be counted as tile 0.
    std::vector<uint16_t> cells(MAP_RECORD_CELLS);
    const map_file_facts facts = check_map_file(path.c_str(), cells.data());
    std::printf("%s: %s\n", escaped(path).c_str(), verdict_text(facts).c_str());
    std::printf("size: %lld bytes\n", facts.size);
    if (facts.has_version)
        std::printf("version: %s\n", version_text(facts).c_str());
    // loaded comes from the caller's read_level_file and decides the exit code; the facts supply
    // the verdict text and the fallback counts.
    if (loaded) {
        print_level(lv);
        return EXIT_DONE;
    }
    if (facts.has_cells) {
        // Counts each stored value as it stands, 0 included, with no split by layer.
        std::map<int, long long> counts;
        for (uint16_t tile : cells)
            ++counts[tile];
        print_tile_counts(counts, false);
    }
    return EXIT_FAILED;
}

// A level record: loaded, or the reason its decoding gives.
static int tell_level_record(const std::string &path, long long size, const level &lv, bool loaded,
                             const std::string &why)
{
    // The joined string is a temporary, but it lives until the whole printf statement ends, so the
    // pointer from c_str stays valid for the call.
    std::printf("%s: %s\n", escaped(path).c_str(),
                loaded ? "loads in the editor" : ("does not load in the editor: " + why).c_str());
    std::printf("size: %lld bytes, a level record\n", size);
    if (!loaded)
        return EXIT_FAILED;
    print_level(lv);
    return EXIT_DONE;
}

int run_info(const std::vector<std::string> &args)
{
    const command_form form{"info", INFO_HELP, {}, 1, "give exactly one map file"};
    command_line line;
    int code;
    // code has no value until take_command_line sets it, and is read only when that returns false,
    // which ends the run.
    if (!take_command_line(form, args, line, code))
        return code;

    // Relies on the form above having demanded exactly one file.
    const std::string &path = line.files[0];
    const map_file_head head = read_map_file_head(path.c_str());
    // A negative size marks a file that could not be opened, so this test comes before any use of
    // the head.
    if (head.size < 0)
        return fail("info: cannot open " + path);
    level lv;
    std::string why;
    // why reaches only the level record's report; a map file's reason comes from check_map_file.
    const bool loaded = read_level_file(path.c_str(), lv, &why) == map_read_result::ok;
    if (is_level_record(head.head.data(), head.got))
        return tell_level_record(path, head.size, lv, loaded, why);
    return tell_map_file(path, lv, loaded);
}
