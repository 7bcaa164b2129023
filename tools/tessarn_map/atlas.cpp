#include "tools/tessarn_map/atlas.h"

#include <algorithm>
#include <cmath>

#include "tools/tessarn_map/png_write.h"
#include "tools/tessarn_map/tile_source.h"

constexpr int MIN_ATLAS_COLUMNS = 8;

// Roughly square, so even a tileset reaching tile 65535 stays a sane picture.
atlas_info plan_atlas(int tiles, int columns, const std::string &image)
{
    if (columns == AUTO_COLUMNS)
        columns = std::max(MIN_ATLAS_COLUMNS, int(std::ceil(std::sqrt(double(tiles)))));
    const int rows = std::max(1, (tiles + columns - 1) / columns);
    return {image, columns * TILE_IMAGE_PX, rows * TILE_IMAGE_PX, columns * rows, columns};
}

bool atlas_fits(int tiles, const atlas_info &atlas, std::string &error)
{
    if (atlas.height_px <= PNG_MAX_SIDE)
        return true;
    const int fewest = (tiles + ATLAS_MAX_CELLS_A_SIDE - 1) / ATLAS_MAX_CELLS_A_SIDE;
    error = std::to_string(tiles) + " tiles at --columns " + std::to_string(atlas.columns) + " make a picture " +
            std::to_string(atlas.height_px) + " pixels tall; a side is at most " + std::to_string(PNG_MAX_SIDE) +
            ", so give --columns from " + std::to_string(fewest) + " to " + std::to_string(ATLAS_MAX_CELLS_A_SIDE);
    return false;
}

static void atlas_row(const atlas_info &atlas, BITMAP *strip, int y, uint8_t *rgb)
{
    const int atlas_row_index = y / TILE_IMAGE_PX;
    if (y % TILE_IMAGE_PX == 0) {
        for (int c = 0; c < atlas.columns; ++c)
            draw_tile(strip, atlas_row_index * atlas.columns + c, c * TILE_IMAGE_PX, 0, TILE_IMAGE_PX);
    }
    for (int x = 0; x < strip->w; ++x) {
        const rgb8 px = rgb_from_565(pixel_565(strip, x, y % TILE_IMAGE_PX));
        rgb[3 * x] = px.r, rgb[3 * x + 1] = px.g, rgb[3 * x + 2] = px.b;
    }
}

bool write_atlas(const atlas_info &atlas, const std::string &path, std::string &error)
{
    BITMAP *strip = create_bitmap_ex(COLOUR_DEPTH, atlas.width_px, TILE_IMAGE_PX);
    const bool written = write_png_rgb(
        path, atlas.width_px, atlas.height_px, [&](int y, uint8_t *rgb) { atlas_row(atlas, strip, y, rgb); }, error);
    destroy_bitmap(strip);
    return written;
}
