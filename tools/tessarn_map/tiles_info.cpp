// tessarn-map tiles info: what a tile datafile holds, which of its objects
// the editor draws as the placeholder, by the editor's own rule, and the
// tileset it was cut from.
#include <cstdio>
#include <utility>
#include <vector>

#include "datafile/terrain_record.h"
#include "datafile/tileset_record.h"
#include "io/printable_text.h"
#include "tools/tessarn_map/tile_source.h"
#include "tools/tessarn_map/tiles.h"
#include "tools/tessarn_map/tileset_source.h"
#include "tools/tessarn_map/tool_args.h"
#include "view/tile_image.h"

const char TILES_INFO_HELP[] =
    "usage: tessarn-map tiles info IN.dat\n"
    "Tells whether the editor loads IN.dat as its tile.dat, how many objects it holds\n"
    "with their types, sizes and depths as the editor loads them, which objects the\n"
    "editor draws as its placeholder, and why, and the tileset tiles import cut it\n"
    "from: its columns and rows, where it is and whether it is unchanged since; the\n"
    "tiles' probabilities and the terrain sets it keeps, each terrain and each tile's\n"
    "Wang id.\n"
    "Exit code 0 if the editor loads the file as tile.dat, 1 if not.\n";

// The type is four characters in one number, the first in the highest byte, so the shifts go 24,
// 16, 8, 0. Trailing spaces are padding: 'B', 'M', 'P', ' ' reads as "BMP". For four spaces
// find_last_not_of gives npos, npos + 1 is 0, and the name is empty.
static std::string type_name(const datafile_object &object)
{
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8)
        name += char(object.type >> shift & 0xff);
    return name.substr(0, name.find_last_not_of(' ') + 1);
}

static std::string size_text(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

// Size and depth are told only for bitmaps; any other object is named by its type alone.
static std::string describe(const datafile_object &object)
{
    if (object.type != uint32_t(DAT_BITMAP))
        return "type " + type_name(object);
    return "bitmap of " + size_text(object.width, object.height) + " at " + std::to_string(object.depth) + " bits";
}

// An object that can be drawn gives an empty text. print_runs with skip_blank depends on that to
// pass over it.
static std::string fault_text(const datafile_object &object)
{
    switch (tile_fault_of(object)) {
    case tile_fault::not_a_bitmap:
        return describe(object) + ", not a bitmap";
    case tile_fault::wrong_size:
        return describe(object) + ": the editor draws only " + size_text(TILE_IMAGE_PX, TILE_IMAGE_PX);
    case tile_fault::wrong_depth:
        return describe(object) + ": the editor draws only " + std::to_string(COLOUR_DEPTH) + " bits";
    case tile_fault::none:
        break;
    }
    return "";
}

// Runs of neighbouring objects that read the same, as "objects 3 to 9".
static void print_runs(const std::vector<datafile_object> &objects, std::string (*text)(const datafile_object &),
                       bool skip_blank)
{
    const int count = int(objects.size());
    for (int first = 0; first < count;) {
        // Texts A, A, B print as "objects 0 to 1: A" and "object 2: B". An empty list prints
        // nothing.
        const std::string said = text(objects[first]);
        int last = first;
        while (last + 1 < count && text(objects[last + 1]) == said)
            ++last;
        // A blank run is not printed but still parts its neighbours, so the same fault on both
        // sides of a good object takes two lines.
        if (!(skip_blank && said.empty())) {
            if (first == last)
                std::printf("  object %d: %s\n", first, said.c_str());
            else
                std::printf("  objects %d to %d: %s\n", first, last, said.c_str());
        }
        // Goes on after the whole run, so that each object is told at most once.
        first = last + 1;
    }
}

static void print_contents(const std::vector<datafile_object> &objects)
{
    const int count = int(objects.size());
    std::printf("objects: %d\n", count);
    print_runs(objects, describe, false);
    int unusable = 0;
    // The comparison adds 1 for each object with a fault and 0 for the rest.
    for (const datafile_object &object : objects)
        unusable += tile_fault_of(object) != tile_fault::none;
    std::printf("drawn as the editor's placeholder: %d of the objects\n", unusable);
    print_runs(objects, fault_text, true);
    // TILE_MAX is itself a tile number, so with exactly TILE_MAX objects one number is still left
    // without an object.
    if (count <= TILE_MAX)
        std::printf("tile numbers %d to %d have no object and show the placeholder too\n", count, TILE_MAX);
}

static void print_record(const std::string &in, const tile_datafile &tiles)
{
    tileset_record record;
    std::string problem;
    // Only a record that was read goes on past the switch; the other two cases say why there is
    // none and return.
    switch (read_tileset_record(tiles.first_properties, record, problem)) {
    case record_found::none:
        std::printf("cut from: no record of a tileset (made by something other than tiles import, or before it kept one)\n");
        return;
    case record_found::unreadable:
        std::printf("cut from: the record of its tileset does not read, so it is not used: %s\n", problem.c_str());
        return;
    case record_found::read:
        break;
    }
    const bool tsx = record.kind == tileset_kind::tsx;
    // The path and name come out of the datafile, so they are escaped before they are printed. The
    // name appears only for a .tsx that has one.
    std::printf("cut from: %s (%s%s), %s\n", escaped(record.source).c_str(), tsx ? "a Tiled tileset" : "a tileset image",
                tsx && !record.name.empty() ? (" \"" + escaped(record.name) + "\"").c_str() : "",
                describe_sheet(record).c_str());
    // Reads the source files again to compare their hashes, so the answer holds for this moment.
    // It needs the datafile's path because the recorded source is relative to its folder.
    const tileset_source source = find_tileset_source(in, record);
    std::printf("  %s\n", source.unchanged ? "in place and unchanged since: export names it"
                                           : (escaped(source.why_not) + ": export draws the tiles anew").c_str());
}

// NO_TILE marks a set or terrain that has no tile to show it, and must not be printed as a number.
static std::string shown_tile(int tile) { return tile == NO_TILE ? "no tile" : "tile " + std::to_string(tile); }

static void print_probabilities(const tile_datafile &tiles)
{
    std::vector<tile_probability> probabilities;
    std::string problem;
    // A missing record is no fault: the list is then empty, and the next line says that every tile
    // counts as 1. Only an unreadable one returns early.
    if (read_tile_probabilities(tiles.first_properties, probabilities, problem) == record_found::unreadable) {
        std::printf("probabilities: the record does not read, so every tile counts as 1: %s\n", problem.c_str());
        return;
    }
    std::printf("probabilities: %s\n", probabilities.empty() ? "every tile 1" : "every tile 1 but these");
    for (const tile_probability &p : probabilities)
        std::printf("  tile %d: %s\n", p.tile, probability_words(p.probability).c_str());
}

static void print_set(const wang_set &set)
{
    std::printf("  \"%s\": a %s set of %zu terrains and %zu tiles, shown by %s\n", escaped(set.name).c_str(),
                wang_kind_word(set.kind), set.colours.size(), set.tiles.size(), shown_tile(set.tile).c_str());
    // Terrains are numbered from 1, because 0 in a wangid means none: colours[0] is terrain 1 in
    // the ids printed below.
    for (size_t c = 0; c < set.colours.size(); ++c) {
        const wang_colour &colour = set.colours[c];
        std::printf("    terrain %zu \"%s\": %s, shown by %s, probability %s\n", c + 1, escaped(colour.name).c_str(),
                    colour.colour.c_str(), shown_tile(colour.tile).c_str(),
                    probability_words(colour.probability).c_str());
    }
    for (const wang_tile &t : set.tiles)
        std::printf("    tile %d: wangid %s\n", t.tile, wang_id_words(t.id).c_str());
}

// The terrain sets, each with its terrains and its tiles' Wang ids in Tiled's order of places.
static void print_terrains(const tile_datafile &tiles)
{
    std::vector<wang_set> sets;
    std::string problem;
    // As with the probabilities, a missing record simply shows as no sets, and only an unreadable
    // one is explained.
    if (read_wang_sets(tiles.first_properties, sets, problem) == record_found::unreadable) {
        std::printf("terrain sets: the record does not read, so the editor has none: %s\n", problem.c_str());
        return;
    }
    std::printf("terrain sets: %zu%s\n", sets.size(),
                sets.empty() ? "" : " (a wangid names the terrain at the top, top right, right, bottom right, "
                                    "bottom, bottom left, left and top left; 0 for none)");
    for (const wang_set &set : sets)
        print_set(set);
}

int run_tiles_info(const std::vector<std::string> &args)
{
    const command_form form{"tiles info", TILES_INFO_HELP, {}, 1, "give exactly one tile datafile"};
    command_line line;
    int code;
    if (!take_command_line(form, args, line, code))
        return code;
    const std::string &in = line.files[0];
    std::string error;
    tile_datafile tiles;
    // After this succeeds nothing returns before the close at the end, so a new early return would
    // have to close the datafile too.
    if (!open_tile_file(in, tiles, error))
        return fail("tiles info: " + error);
    // Decides the first line and the exit code, but not whether the rest is printed: a file the
    // editor refuses is still described in full.
    const bool loads = holds_tiles(tiles);
    const std::string side = size_text(TILE_IMAGE_PX, TILE_IMAGE_PX);
    std::printf("%s: %s\n", in.c_str(),
                loads ? "loads in the editor as tile.dat"
                      : ("does not load in the editor as tile.dat: object 0 must be a bitmap of " + side).c_str());
    print_contents(tiles.objects);
    print_record(in, tiles);
    print_probabilities(tiles);
    print_terrains(tiles);
    // The printing above reads the objects and properties in tiles, so closing comes last. loads
    // was worked out earlier and does not need the file.
    close_tile_datafile(tiles);
    return loads ? EXIT_DONE : EXIT_FAILED;
}
