/*
 * Draws a level into one PNG picture. run_render checks the arguments, loads the level and, for
 * every scale but the radar's, the tile datafile; write_level_png then draws the picture, chooses
 * between palette and RGB, and hands the PNG writer a callback that supplies one row at a time.
 * The tile images are state shared through tile_source, so they have to be loaded before
 * write_level_png runs at such a scale. A tile that could not be read shows up only in
 * tile_read_problem, which is asked after drawing.
 */
#include "tools/tessarn_map/render.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "tools/tessarn_map/level_picture.h"
#include "tools/tessarn_map/map_load.h"
#include "tools/tessarn_map/png_write.h"
#include "tools/tessarn_map/tile_source.h"
#include "tools/tessarn_map/whole_number.h"

const char RENDER_HELP[] =
    "usage: tessarn-map render FILE OUT.png [--tiles TILES.dat] [--scale N] [--fast]\n"
    "Draws the whole level as a PNG picture, N x N pixels a cell: its visible tile\n"
    "layers bottom first, the first whole, on every layer above it a tile's pixels of\n"
    "the mask colour (magenta, 5-6-5 0xf81f) transparent, empty cells nothing, flipped\n"
    "cells flipped.\n"
    "  --scale 40   the tile images as they are; the default\n"
    "  --scale N    N from 2 to 39: the tiles shrunk as the editor's far zoom shrinks\n"
    "               them, each pixel the tile's pixel under it; 20 is the far zoom\n"
    "  --scale 1    1 pixel per cell in the radar's colours: the tile number of the\n"
    "               topmost visible layer not empty there (0 where none is) read as a\n"
    "               5-6-5 pixel value; needs no tile images\n"
    "  --tiles F    the tile datafile (object n is tile n); default ./tile.dat, which must\n"
    "               then exist for scales from 2 to 40\n"
    "  --fast       pack the picture quickly rather than small (several times larger)\n"
    "Tile numbers the datafile has no image for are drawn with the editor's placeholder,\n"
    "whole on every layer. Where no visible layer shows a pixel it is black.\n"
    "A picture of at most 256 colours is written with a palette, any other in RGB.\n"
    "OUT.png is replaced whole or not at all.\n";

constexpr int NO_INDEX = -1;  // a 5-6-5 value the picture does not use
// One table entry for every value a uint16_t can hold, 0 to 65535, so gather_palette can index by
// colour without a bounds check.
constexpr unsigned COLOURS_565 = 1u << 16;

// Any whole number of pixels a cell up to the tile images' own size.
static bool parse_scale(const command_line &line, int &px)
{
    // Without --scale, px becomes the tile images' own size, so the tiles are copied rather than
    // shrunk.
    auto given = line.options.find("--scale");
    if (given == line.options.end()) {
        px = TILE_IMAGE_PX;
        return true;
    }
    return parse_number(given->second, RADAR_PX, TILE_IMAGE_PX, px);
}

// The picture's colours in the order the cells first show them, or false
// as soon as there are more than a palette holds.
static bool gather_palette(level_picture &picture, std::vector<int> &index_of, std::vector<rgb8> &palette)
{
    index_of.assign(COLOURS_565, NO_INDEX);
    // The callback returns nothing and so cannot end the walk over the colours; once full is set,
    // it ignores the rest.
    bool full = false;
    picture_colours(picture, [&](uint16_t colour) {
        if (full || index_of[colour] != NO_INDEX)
            return;
        // Colours already in the table have returned above, so a picture with exactly
        // PNG_PALETTE_MAX colours still passes; only one new colour more sets full.
        if (palette.size() == PNG_PALETTE_MAX) {
            full = true;
            return;
        }
        // The size is taken before the push, so the first colour gets index 0 and each index
        // matches its place in palette.
        index_of[colour] = int(palette.size());
        palette.push_back(rgb_from_565(colour));
    });
    return !full;
}

bool write_level_png(const level &lv, int px, bool fast, const std::string &path, std::string &error)
{
    level_picture picture(lv, px);
    draw_pictures(picture);
    // Drawing puts the placeholder where a tile's pixels cannot be read and carries on. Asking
    // here, before anything is written, keeps such a picture from replacing the file at path.
    if (!tile_read_problem().empty()) {
        error = tile_read_problem();
        return false;
    }
    std::vector<int> index_of;
    std::vector<rgb8> palette;
    // With fast the colours are not counted at all, and the picture goes out as RGB even if a
    // palette would hold them.
    const bool indexed = !fast && gather_palette(picture, index_of, palette);
    // A count that ran over leaves a partly filled table behind. Clearing it means packing_for
    // gets an empty table whenever RGB is written, to agree with the writer chosen below.
    if (!indexed)
        index_of.clear();
    const pixel_packing packing = packing_for(index_of);
    const int w = lv.width * px, h = lv.height * px;
    // The callback holds picture, packing and w by reference, so it must not outlive this call.
    const png_row_fn row = [&](int y, uint8_t *out) {
        std::memcpy(out, picture_row(picture, packing, y), size_t(w) * packing.bytes);
    };
    if (indexed)
        return write_png_indexed(path, w, h, palette, row, PACK_SMALL, error);
    return write_png_rgb(path, w, h, row, error, fast ? PACK_FAST : PACK_SMALL);
}

int run_render(const std::vector<std::string> &args)
{
    const command_form form{"render", RENDER_HELP, {"--tiles", "--scale"}, 2,
                            "give a map file and the PNG file to write"};
    // --fast is the one option that takes no value.
    const bool fast = std::find(args.begin(), args.end(), "--fast") != args.end();
    // form does not list --fast, so it is taken out before parsing, wherever it stands and however
    // often it is given.
    std::vector<std::string> rest;
    std::copy_if(args.begin(), args.end(), std::back_inserter(rest), [](const std::string &a) { return a != "--fast"; });
    command_line line;
    // Has no value until take_command_line sets it, and is read only when that returns false.
    int code;
    if (!take_command_line(form, rest, line, code))
        return code;
    std::string error;
    int px = 0;
    if (!parse_scale(line, px))
        return usage_error("render", "--scale is a whole number from 1 to " + std::to_string(TILE_IMAGE_PX),
                           RENDER_HELP);
    if (extension_of(line.files[1]) != ".png")
        return usage_error("render", "the picture's name ends in .png", RENDER_HELP);

    level lv;
    if (!load_level_file(line.files[0], lv, error))
        return fail("render: " + error);
    std::string tiles;
    // At the radar's scale both calls are skipped, so no datafile is needed. Otherwise
    // choose_tiles_file must come first, as it fills in tiles; whichever fails leaves its reason
    // in error.
    if (px != RADAR_PX && (!choose_tiles_file(line, tiles, error) || load_tiles(tiles, error) < 0))
        return fail("render: " + error);
    if (!write_level_png(lv, px, fast, line.files[1], error))
        return fail("render: " + error);
    return EXIT_DONE;
}
