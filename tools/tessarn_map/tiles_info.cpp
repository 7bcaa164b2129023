// tessarn-map tiles info: what a tile datafile holds, and which of its
// objects the editor draws as the placeholder, by the editor's own rule.
#include <cstdio>
#include <utility>
#include <vector>

#include "tools/tessarn_map/tile_source.h"
#include "tools/tessarn_map/tiles.h"
#include "tools/tessarn_map/tool_args.h"
#include "view/datafile_check.h"
#include "view/tile_image.h"

const char TILES_INFO_HELP[] =
    "usage: tessarn-map tiles info IN.dat\n"
    "Tells whether the editor loads IN.dat as its tile.dat, how many objects it holds\n"
    "with their types, sizes and depths as the editor loads them, and which objects the\n"
    "editor draws as its placeholder, and why.\n"
    "Exit code 0 if the editor loads the file as tile.dat, 1 if not.\n";

static std::string type_name(const DATAFILE &object)
{
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8)
        name += char(object.type >> shift & 0xff);
    return name.substr(0, name.find_last_not_of(' ') + 1);
}

static std::string size_text(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

static std::string describe(const DATAFILE &object)
{
    if (object.type != DAT_BITMAP || !object.dat)
        return "type " + type_name(object);
    BITMAP *bmp = static_cast<BITMAP *>(object.dat);
    return "bitmap of " + size_text(bmp->w, bmp->h) + " at " + std::to_string(bitmap_color_depth(bmp)) + " bits";
}

static std::string fault_text(const DATAFILE &object)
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
static void print_runs(const DATAFILE *data, int count, std::string (*text)(const DATAFILE &), bool skip_blank)
{
    for (int first = 0; first < count;) {
        const std::string said = text(data[first]);
        int last = first;
        while (last + 1 < count && text(data[last + 1]) == said)
            ++last;
        if (!(skip_blank && said.empty())) {
            if (first == last)
                std::printf("  object %d: %s\n", first, said.c_str());
            else
                std::printf("  objects %d to %d: %s\n", first, last, said.c_str());
        }
        first = last + 1;
    }
}

static void print_contents(const DATAFILE *data, int count)
{
    std::printf("objects: %d\n", count);
    print_runs(data, count, describe, false);
    int unusable = 0;
    for (int n = 0; n < count; ++n)
        unusable += tile_fault_of(data[n]) != tile_fault::none;
    std::printf("drawn as the editor's placeholder: %d of the objects\n", unusable);
    print_runs(data, count, fault_text, true);
    if (count <= TILE_MAX)
        std::printf("tile numbers %d to %d have no object and show the placeholder too\n", count, TILE_MAX);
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
    DATAFILE *data = load_tile_datafile(in, error);
    if (!data)
        return fail("tiles info: " + error);
    const bool loads = tiles_usable(data);
    const std::string side = size_text(TILE_IMAGE_PX, TILE_IMAGE_PX);
    std::printf("%s: %s\n", in.c_str(),
                loads ? "loads in the editor as tile.dat"
                      : ("does not load in the editor as tile.dat: object 0 must be a bitmap of " + side).c_str());
    print_contents(data, datafile_objects(data));
    unload_datafile(data);
    return loads ? EXIT_DONE : EXIT_FAILED;
}
