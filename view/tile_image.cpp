#include "view/tile_image.h"

#include <vector>

#include "map/editor_state.h"
#include "view/datafile_check.h"

constexpr int PLACEHOLDER_BACK = 0xf81f;   // magenta, a colour no tile of ours uses
constexpr int PLACEHOLDER_SQUARE = 0;      // black checker squares
constexpr int PLACEHOLDER_CROSS = 0xffff;  // white diagonal cross, plain on both
constexpr int CHECKER_PX = 8;              // side of one checker square

static BITMAP *placeholder = nullptr;      // 40 x 40 x 16, drawn once, shared by all bad numbers
static std::vector<BITMAP *> images;       // image of tile n at [n]; placeholder where unusable
static BITMAP *far_placeholder = nullptr;  // 20 x 20 x 16 copy of the placeholder
static std::vector<BITMAP *> far_images;   // 20 x 20 copy of images[n] at [n]; far_placeholder where unusable

// Magenta and black checks crossed out in white: unmistakably "no such tile".
static void draw_placeholder(BITMAP *bmp)
{
    clear_to_color(bmp, PLACEHOLDER_BACK);
    for (int y = 0; y < TILE_IMAGE_PX; y += CHECKER_PX)
        for (int x = 0; x < TILE_IMAGE_PX; x += CHECKER_PX)
            if ((x / CHECKER_PX + y / CHECKER_PX) % 2)
                rectfill(bmp, x, y, x + CHECKER_PX - 1, y + CHECKER_PX - 1, PLACEHOLDER_SQUARE);
    for (int d = -1; d <= 1; ++d) {
        line(bmp, 0, d, TILE_IMAGE_PX - 1, TILE_IMAGE_PX - 1 + d, PLACEHOLDER_CROSS);
        line(bmp, 0, TILE_IMAGE_PX - 1 + d, TILE_IMAGE_PX - 1, d, PLACEHOLDER_CROSS);
    }
}

// Only a 40 x 40 bitmap at the frame's depth can be blitted and scaled as a tile.
static bool usable_tile(const DATAFILE &object)
{
    if (object.type != DAT_BITMAP || !object.dat)
        return false;
    BITMAP *bmp = static_cast<BITMAP *>(object.dat);
    return bmp->w == TILE_IMAGE_PX && bmp->h == TILE_IMAGE_PX && bitmap_color_depth(bmp) == COLOUR_DEPTH;
}

// Made by the very stretch_blit the far zoom would call for every cell, so
// that copying it gives the same pixels; the placeholder if memory runs out.
static BITMAP *far_copy(BITMAP *image)
{
    BITMAP *copy = create_bitmap_ex(COLOUR_DEPTH, FAR_CELL_PX, FAR_CELL_PX);
    if (!copy)
        return far_placeholder;
    stretch_blit(image, copy, 0, 0, TILE_IMAGE_PX, TILE_IMAGE_PX, 0, 0, FAR_CELL_PX, FAR_CELL_PX);
    return copy;
}

static void drop_far_copies()
{
    for (BITMAP *copy : far_images)
        if (copy != far_placeholder)
            destroy_bitmap(copy);
    far_images.clear();
}

void prepare_tile_images(const DATAFILE *tiles)
{
    if (!placeholder) {
        placeholder = create_bitmap_ex(COLOUR_DEPTH, TILE_IMAGE_PX, TILE_IMAGE_PX);
        draw_placeholder(placeholder);
        far_placeholder = far_copy(placeholder);
    }
    const int count = datafile_objects(tiles);
    images.assign(count, placeholder);
    drop_far_copies();
    far_images.assign(count, far_placeholder);
    for (int n = 0; n < count; ++n)
        if (usable_tile(tiles[n])) {
            images[n] = static_cast<BITMAP *>(tiles[n].dat);
            far_images[n] = far_copy(images[n]);
        }
}

BITMAP *tile_image(int tile)
{
    if (tile < 0 || tile >= static_cast<int>(images.size()))
        return placeholder;
    return images[tile];
}

BITMAP *far_tile_image(int tile)
{
    if (tile < 0 || tile >= static_cast<int>(far_images.size()))
        return far_placeholder;
    return far_images[tile];
}
