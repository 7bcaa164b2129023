#include "tools/tessarn_map/atlas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/tessarn_map/png_write.h"
#include "tools/tessarn_map/tile_source.h"

constexpr int MIN_ATLAS_COLUMNS = 8;
// Empty cells and the tiles' transparent pixels: a colour no tile has, since a 5-6-5 channel widened to 8 bits is never 1.
constexpr rgb8 EMPTY_CELL = {1, 1, 1};

// Roughly square, so even a tileset reaching tile 65535 stays a sane picture.
atlas_info plan_atlas(int tiles, int columns, const std::string &image, atlas_rest rest)
{
    if (columns == AUTO_COLUMNS)
        columns = std::max(MIN_ATLAS_COLUMNS, int(std::ceil(std::sqrt(double(tiles)))));
    const int rows = std::max(1, (tiles + columns - 1) / columns);
    const int count = rest == atlas_rest::placeholders ? columns * rows : tiles;
    return {image, columns * TILE_IMAGE_PX, rows * TILE_IMAGE_PX, count, columns, rest};
}

bool atlas_fits(int tiles, const atlas_info &atlas, std::string &error)
{
    if (atlas.height_px <= PNG_MAX_SIDE && atlas.width_px <= PNG_MAX_SIDE)
        return true;
    const int fewest = (tiles + ATLAS_MAX_CELLS_A_SIDE - 1) / ATLAS_MAX_CELLS_A_SIDE;
    const bool wide = atlas.width_px > PNG_MAX_SIDE;
    error = std::to_string(tiles) + " tiles at --columns " + std::to_string(atlas.columns) + " make a picture " +
            std::to_string(wide ? atlas.width_px : atlas.height_px) + " pixels " + (wide ? "wide" : "tall") +
            "; a side is at most " + std::to_string(PNG_MAX_SIDE) + ", so give --columns from " +
            std::to_string(fewest) + " to " + std::to_string(ATLAS_MAX_CELLS_A_SIDE);
    return false;
}

// Cells of the row from cell_row's first that hold tiles: all, unless the rest after the last tile is empty.
static int drawn_cells(const atlas_info &atlas, int cell_row)
{
    const int first = cell_row * atlas.columns;
    if (atlas.rest == atlas_rest::placeholders)
        return atlas.columns;
    return std::clamp(atlas.tile_count - first, 0, atlas.columns);
}

// A row of cells is drawn into the strip at its first pixel row, and its
// tiles' images given back: the atlas draws each tile once. whole says
// which of them are the placeholder, which keeps its magenta.
static void draw_cell_row(const atlas_info &atlas, BITMAP *strip, int cell_row, std::vector<bool> &whole)
{
    const int first = cell_row * atlas.columns;
    whole.assign(size_t(atlas.columns), false);
    for (int c = 0; c < drawn_cells(atlas, cell_row); ++c) {
        draw_tile(strip, first + c, c * TILE_IMAGE_PX, 0, TILE_IMAGE_PX);
        whole[size_t(c)] = loaded_tile_image(first + c) == placeholder_image();
    }
    forget_tile_images(first, first + atlas.columns - 1);
}

// A tile's pixels of the mask colour are transparent in the picture, as
// they are on the layers above a level's first, so that Tiled draws them
// so and tiles import takes them back as they were; the placeholder stays
// whole. Empty cells are transparent too.
static void atlas_row(const atlas_info &atlas, BITMAP *strip, int y, std::vector<bool> &whole, uint8_t *rgb)
{
    if (y % TILE_IMAGE_PX == 0)
        draw_cell_row(atlas, strip, y / TILE_IMAGE_PX, whole);
    const int drawn_px = drawn_cells(atlas, y / TILE_IMAGE_PX) * TILE_IMAGE_PX;
    for (int x = 0; x < strip->w; ++x) {
        const unsigned value = x < drawn_px ? pixel_565(strip, x, y % TILE_IMAGE_PX) : 0;
        const bool shown = x < drawn_px && (value != unsigned(MASK_COLOUR) || whole[size_t(x / TILE_IMAGE_PX)]);
        const rgb8 px = shown ? rgb_from_565(value) : EMPTY_CELL;
        rgb[3 * x] = px.r, rgb[3 * x + 1] = px.g, rgb[3 * x + 2] = px.b;
    }
}

bool write_atlas(const atlas_info &atlas, const std::string &path, std::string &error)
{
    BITMAP *strip = create_bitmap_ex(COLOUR_DEPTH, atlas.width_px, TILE_IMAGE_PX);
    std::vector<bool> whole;
    const png_row_fn row = [&](int y, uint8_t *rgb) { atlas_row(atlas, strip, y, whole, rgb); };
    // The key makes the empty cells and the tiles' mask colour transparent; a picture with neither keeps it unused.
    const bool written = write_png_rgb_keyed(path, atlas.width_px, atlas.height_px, EMPTY_CELL, row, error);
    destroy_bitmap(strip);
    if (written && !tile_read_problem().empty()) {
        error = tile_read_problem();
        return false;
    }
    return written;
}
