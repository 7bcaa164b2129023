#include "tools/tessarn_map/tile_cut.h"

#include <vector>

#include "tools/tessarn_map/tile_scale.h"

constexpr int RGBA_BYTES = 4;
constexpr int RGB_BYTES = 3;
constexpr int OPAQUE = 255;

static std::string size_text(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

// Cells along one side of length, as Tiled counts them; false unless the
// pixels left over at the far end are none or exactly the margin.
static bool fit_cells(int length, int cell, const tile_grid &grid, int &cells)
{
    cells = length > grid.margin ? (length - grid.margin + grid.spacing) / (cell + grid.spacing) : 0;
    const int over = length - grid.margin - cells * cell - (cells > 0 ? (cells - 1) * grid.spacing : 0);
    return cells > 0 && (over == 0 || over == grid.margin);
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
    const bool across = fit_cells(w, grid.tile_w, grid, grid.columns);
    const bool down = fit_cells(h, grid.tile_h, grid, grid.rows);
    if (grid.columns == 0 || grid.rows == 0) {
        error = "the image of " + size_text(w, h) + " pixels holds no tile: " + grid_text(grid);
        return false;
    }
    if (!across || !down) {
        error = "the image of " + size_text(w, h) + " pixels does not divide into " + grid_text(grid) +
                ": it holds " + size_text(grid.columns, grid.rows) + " cells with pixels left over at the " +
                (across ? "bottom" : "right");
        return false;
    }
    if (long(grid.columns) * grid.rows > TILE_COUNT_MAX) {
        error = "the image holds " + std::to_string(long(grid.columns) * grid.rows) + " tiles; a tile datafile " +
                "holds at most " + std::to_string(TILE_COUNT_MAX) + ", one for each tile number";
        return false;
    }
    return true;
}

// One pixel composed over black; a keyed colour counts as fully transparent.
static void over_black(const uint8_t *rgba, const tile_grid &grid, uint8_t *rgb)
{
    const bool keyed_out = grid.keyed && rgba[0] == grid.key_rgb[0] && rgba[1] == grid.key_rgb[1] &&
                           rgba[2] == grid.key_rgb[2];
    const int alpha = keyed_out ? 0 : rgba[3];
    for (int c = 0; c < RGB_BYTES; ++c)
        rgb[c] = uint8_t((rgba[c] * alpha + OPAQUE / 2) / OPAQUE);
}

static uint16_t to_565(const uint8_t *rgb)
{
    auto narrow = [](int value, int max) { return (value * max + OPAQUE / 2) / OPAQUE; };
    return uint16_t(narrow(rgb[0], 31) << 11 | narrow(rgb[1], 63) << 5 | narrow(rgb[2], 31));
}

// The band of one row of cells, tile_h rows of the whole image's width, RGB.
static bool read_band(png_rows &image, const tile_grid &grid, int first_row, std::vector<uint8_t> &band,
                      std::string &error)
{
    std::vector<uint8_t> rgba(size_t(image.width) * RGBA_BYTES);
    while (image.next_row < first_row)
        if (!read_png_row(image, rgba.data(), error))
            return false;
    for (int y = 0; y < grid.tile_h; ++y) {
        if (!read_png_row(image, rgba.data(), error))
            return false;
        uint8_t *row = band.data() + size_t(y) * image.width * RGB_BYTES;
        for (int x = 0; x < image.width; ++x)
            over_black(&rgba[size_t(x) * RGBA_BYTES], grid, row + size_t(x) * RGB_BYTES);
    }
    return true;
}

bool cut_tiles(png_rows &image, const tile_grid &grid, const tile_fn &take, std::string &error)
{
    const int stride = image.width * RGB_BYTES;
    std::vector<uint8_t> band(size_t(stride) * grid.tile_h);
    std::vector<uint8_t> scaled(TILE_IMAGE_PX * TILE_IMAGE_PX * RGB_BYTES);
    std::vector<uint16_t> pixels(TILE_IMAGE_PX * TILE_IMAGE_PX);
    for (int r = 0; r < grid.rows; ++r) {
        if (!read_band(image, grid, grid.margin + r * (grid.tile_h + grid.spacing), band, error))
            return false;
        for (int c = 0; c < grid.columns; ++c) {
            const int x = grid.margin + c * (grid.tile_w + grid.spacing);
            scale_tile(band.data() + x * RGB_BYTES, grid.tile_w, grid.tile_h, stride, scaled.data());
            for (size_t p = 0; p < pixels.size(); ++p)
                pixels[p] = to_565(&scaled[p * RGB_BYTES]);
            take(r * grid.columns + c, pixels.data());
        }
    }
    return true;
}
