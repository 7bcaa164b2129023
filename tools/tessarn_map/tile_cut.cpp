#include "tools/tessarn_map/tile_cut.h"

#include <algorithm>
#include <vector>

#include "tools/tessarn_map/tile_scale.h"

constexpr int RGBA_BYTES = 4;
constexpr int OPAQUE = 255;
constexpr int OPAQUE_FROM = 128;            // the alpha from which a pixel is drawn: below it, the mask colour
constexpr int OPACITY = 3;                  // a cut pixel's byte of opacity, after red, green and blue

static std::string size_text(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

// Cells along one side of length, as Tiled counts them, and the pixels
// over at the far end beyond the last cell and a margin as wide as the
// first; a far margin cut short leaves none over.
static void fit_cells(int length, int cell, const tile_grid &grid, int &cells, int &over)
{
    cells = length > grid.margin ? (length - grid.margin + grid.spacing) / (cell + grid.spacing) : 0;
    const int after = length - grid.margin - cells * cell - (cells > 0 ? (cells - 1) * grid.spacing : 0);
    over = cells > 0 && after > grid.margin ? after - grid.margin : 0;
}

static std::string grid_text(const tile_grid &grid)
{
    return "cells of " + size_text(grid.tile_w, grid.tile_h) + ", margin " + std::to_string(grid.margin) +
           ", spacing " + std::to_string(grid.spacing);
}

bool plan_tile_grid(int w, int h, tile_grid &grid, std::string &error)
{
    if (grid.tile_w < 1 || grid.tile_h < 1 || grid.tile_w > SOURCE_TILE_MAX_SIDE ||
        grid.tile_h > SOURCE_TILE_MAX_SIDE) {
        error = "a tile of " + size_text(grid.tile_w, grid.tile_h) + " pixels: each side must be 1 to " +
                std::to_string(SOURCE_TILE_MAX_SIDE);
        return false;
    }
    if (grid.margin < 0 || grid.spacing < 0 || grid.margin > MAX_GAP_PX || grid.spacing > MAX_GAP_PX) {
        error = "margin " + std::to_string(grid.margin) + " and spacing " + std::to_string(grid.spacing) +
                ": each must be 0 to " + std::to_string(MAX_GAP_PX) + " pixels";
        return false;
    }
    fit_cells(w, grid.tile_w, grid, grid.columns, grid.over_right);
    fit_cells(h, grid.tile_h, grid, grid.rows, grid.over_bottom);
    if (grid.columns == 0 || grid.rows == 0) {
        error = "the image of " + size_text(w, h) + " pixels holds no tile: " + grid_text(grid);
        return false;
    }
    if (long(grid.columns) * grid.rows > TILE_COUNT_MAX) {
        error = "the image holds " + std::to_string(long(grid.columns) * grid.rows) + " tiles; a tile datafile " +
                "holds at most " + std::to_string(TILE_COUNT_MAX) + ", one for each tile number";
        return false;
    }
    if (!grid.filter_chosen || (grid.tile_w == TILE_IMAGE_PX && grid.tile_h == TILE_IMAGE_PX))
        grid.filter = filter_for(grid.tile_w, grid.tile_h);
    return true;
}

// The colour conversion by tables, made once, since a big tileset takes
// a hundred million pixels through it.
struct colour_tables {
    uint8_t over_black[OPAQUE + 1][OPAQUE + 1];  // [alpha][channel]: the channel composed over black
    uint16_t red[OPAQUE + 1], green[OPAQUE + 1], blue[OPAQUE + 1]; // a channel narrowed and put in its place of 5-6-5
};

static int rounded_scale(int value, int max) { return (value * max + OPAQUE / 2) / OPAQUE; }

static colour_tables make_colour_tables()
{
    colour_tables t;
    for (int v = 0; v <= OPAQUE; ++v) {
        for (int alpha = 0; alpha <= OPAQUE; ++alpha)
            t.over_black[alpha][v] = uint8_t(rounded_scale(v, alpha));
        t.red[v] = uint16_t(rounded_scale(v, 31) << 11);
        t.green[v] = uint16_t(rounded_scale(v, 63) << 5);
        t.blue[v] = uint16_t(rounded_scale(v, 31));
    }
    return t;
}

static const colour_tables &colour() { static const colour_tables tables = make_colour_tables(); return tables; }

// One row of RGBA as cut pixels: a pixel of alpha below OPAQUE_FROM, or of
// the keyed colour, is transparent (all four bytes 0); any other is
// composed over black and opaque.
static void row_to_pixels(const uint8_t *rgba, int width, const tile_grid &grid, uint8_t *out)
{
    const colour_tables &t = colour();
    for (int x = 0; x < width; ++x, rgba += RGBA_BYTES, out += PIXEL_BYTES) {
        const bool keyed_out = grid.keyed && rgba[0] == grid.key_rgb[0] && rgba[1] == grid.key_rgb[1] &&
                               rgba[2] == grid.key_rgb[2];
        const bool drawn = !keyed_out && rgba[3] >= OPAQUE_FROM;
        const uint8_t *times_alpha = t.over_black[drawn ? rgba[3] : 0];
        out[0] = times_alpha[rgba[0]];
        out[1] = times_alpha[rgba[1]];
        out[2] = times_alpha[rgba[2]];
        out[OPACITY] = drawn ? OPAQUE : 0;
    }
}

// A channel of a scaled pixel without its opacity: averaged channels carry it.
static uint8_t unweighted(int channel, int opacity)
{
    return opacity == OPAQUE ? uint8_t(channel) : uint8_t(std::min(OPAQUE, (channel * OPAQUE + opacity / 2) / opacity));
}

// Cut pixels as 5-6-5: mostly transparent ones as the mask colour, and an
// opaque one that would be the mask colour as the nearest colour there is,
// so that only transparent pixels are transparent.
static void to_565(const uint8_t *cut, size_t count, uint16_t *pixels)
{
    const colour_tables &t = colour();
    for (size_t p = 0; p < count; ++p, cut += PIXEL_BYTES) {
        const int opacity = cut[OPACITY];
        if (opacity < OPAQUE_FROM) {
            pixels[p] = MASK_COLOUR;
            continue;
        }
        const uint16_t value = uint16_t(t.red[unweighted(cut[0], opacity)] | t.green[unweighted(cut[1], opacity)] |
                                        t.blue[unweighted(cut[2], opacity)]);
        pixels[p] = value == MASK_COLOUR ? MASK_STAND_IN : value;
    }
}

// The band of one row of cells, tile_h rows of the whole image's width, as cut pixels.
static bool read_band(png_rows &image, const tile_grid &grid, int first_row, std::vector<uint8_t> &rgba,
                      std::vector<uint8_t> &band, std::string &error)
{
    while (image.next_row < first_row)
        if (!read_png_row(image, rgba.data(), error))
            return false;
    for (int y = 0; y < grid.tile_h; ++y) {
        if (!read_png_row(image, rgba.data(), error))
            return false;
        row_to_pixels(rgba.data(), image.width, grid, band.data() + size_t(y) * image.width * PIXEL_BYTES);
    }
    return true;
}

bool cut_tiles(png_rows &image, const tile_grid &grid, const tile_fn &take, std::string &error)
{
    const int stride = image.width * PIXEL_BYTES;
    std::vector<uint8_t> rgba(size_t(image.width) * RGBA_BYTES);
    std::vector<uint8_t> band(size_t(stride) * grid.tile_h);
    std::vector<uint8_t> scaled(TILE_IMAGE_PX * TILE_IMAGE_PX * PIXEL_BYTES);
    std::vector<uint16_t> pixels(TILE_IMAGE_PX * TILE_IMAGE_PX);
    for (int r = 0; r < grid.rows; ++r) {
        if (!read_band(image, grid, grid.margin + r * (grid.tile_h + grid.spacing), rgba, band, error))
            return false;
        for (int c = 0; c < grid.columns; ++c) {
            const int x = grid.margin + c * (grid.tile_w + grid.spacing);
            scale_tile(band.data() + x * PIXEL_BYTES, grid.tile_w, grid.tile_h, stride, grid.filter, scaled.data());
            to_565(scaled.data(), pixels.size(), pixels.data());
            take(r * grid.columns + c, pixels.data());
        }
    }
    return true;
}
