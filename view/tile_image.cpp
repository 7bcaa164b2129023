#include "view/tile_image.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "map/editor_state.h"
#include "view/datafile_check.h"

constexpr int PLACEHOLDER_BACK = 0xf81f;   // magenta, a colour no tile of ours uses
constexpr int PLACEHOLDER_SQUARE = 0;      // black checker squares
constexpr int PLACEHOLDER_CROSS = 0xffff;  // white diagonal cross, plain on both
constexpr int CHECKER_PX = 8;              // side of one checker square

static BITMAP *placeholder = nullptr;      // 40 x 40 x 16, drawn once, shared by all bad numbers
static std::vector<BITMAP *> images;       // image of tile n at [n]; placeholder where unusable
constexpr int FAR_TILE_PIXELS = HALF_TILE_PX * HALF_TILE_PX;  // pixels in one far copy
static std::unique_ptr<uint16_t[]> far_pixels;  // images[n] at 20 x 20 from n * FAR_TILE_PIXELS, row by row, the placeholder's last; made on first use
static const DATAFILE *prepared = nullptr;  // the datafile the images are taken from, kept by its loader
static unsigned images_version = 0;        // prepare_tile_images calls so far, wrapping
static std::vector<bool> far_made;         // far copy n is made, for images and the placeholder after them
static std::vector<tile_cover> near_covers;  // of images[n]
static std::vector<tile_cover> far_covers;   // of far copy n, once made; the placeholder's last
static std::unique_ptr<row_kind[]> near_rows;  // images[n]'s from n * TILE_IMAGE_PX
static std::unique_ptr<row_kind[]> far_rows;   // far copy n's from n * HALF_TILE_PX, once made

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

static tile_fault bitmap_fault(int w, int h, int depth)
{
    if (w != TILE_IMAGE_PX || h != TILE_IMAGE_PX)
        return tile_fault::wrong_size;
    return depth == COLOUR_DEPTH ? tile_fault::none : tile_fault::wrong_depth;
}

tile_fault tile_fault_of(const DATAFILE &object)
{
    if (object.type != DAT_BITMAP || !object.dat)
        return tile_fault::not_a_bitmap;
    BITMAP *bmp = static_cast<BITMAP *>(object.dat);
    return bitmap_fault(bmp->w, bmp->h, bitmap_color_depth(bmp));
}

tile_fault tile_fault_of(const datafile_object &object)
{
    if (object.type != uint32_t(DAT_BITMAP))
        return tile_fault::not_a_bitmap;
    return bitmap_fault(object.width, object.height, object.depth);
}

// Scaled by the very stretch_blit the far zoom would call for every cell,
// so that copying these rows gives the same pixels.
static void make_far_copy(BITMAP *image, uint16_t *copy)
{
    static BITMAP *scratch = create_bitmap_ex(COLOUR_DEPTH, HALF_TILE_PX, HALF_TILE_PX);  // 20 x 20, reused
    stretch_blit(image, scratch, 0, 0, TILE_IMAGE_PX, TILE_IMAGE_PX, 0, 0, HALF_TILE_PX, HALF_TILE_PX);
    for (int y = 0; y < HALF_TILE_PX; ++y) {
        const uint16_t *row = reinterpret_cast<const uint16_t *>(scratch->line[y]);
        std::copy(row, row + HALF_TILE_PX, copy + y * HALF_TILE_PX);
    }
}

// Room for every far copy, left unwritten (so it takes no memory) until a copy is made.
static void forget_far_copies()
{
    far_pixels.reset(new uint16_t[(images.size() + 1) * FAR_TILE_PIXELS]);
    far_made.assign(images.size() + 1, false);
    far_covers.assign(images.size() + 1, tile_cover::opaque);
    far_rows.reset(new row_kind[(images.size() + 1) * HALF_TILE_PX]);
}

static tile_cover image_cover(BITMAP *image, row_kind kinds[])
{
    const uint16_t *rows[TILE_IMAGE_PX];
    for (int y = 0; y < TILE_IMAGE_PX; ++y)
        rows[y] = reinterpret_cast<const uint16_t *>(image->line[y]);
    return mask_rows_of<TILE_IMAGE_PX>(rows, kinds);
}

static tile_cover far_copy_cover(const uint16_t *copy, row_kind kinds[])
{
    const uint16_t *rows[HALF_TILE_PX];
    for (int y = 0; y < HALF_TILE_PX; ++y)
        rows[y] = copy + y * HALF_TILE_PX;
    return mask_rows_of<HALF_TILE_PX>(rows, kinds);
}

BITMAP *tile_placeholder()
{
    if (!placeholder) {
        placeholder = create_bitmap_ex(COLOUR_DEPTH, TILE_IMAGE_PX, TILE_IMAGE_PX);
        draw_placeholder(placeholder);
    }
    return placeholder;
}

void prepare_tile_images(const DATAFILE *tiles)
{
    prepared = tiles;
    const int count = datafile_objects(tiles);
    images.assign(count, tile_placeholder());
    near_covers.assign(count, tile_cover::opaque);
    near_rows.reset(new row_kind[size_t(count) * TILE_IMAGE_PX]);
    for (int n = 0; n < count; ++n)
        if (tile_fault_of(tiles[n]) == tile_fault::none) {
            images[n] = static_cast<BITMAP *>(tiles[n].dat);
            near_covers[n] = image_cover(images[n], &near_rows[size_t(n) * TILE_IMAGE_PX]);
        }
    forget_far_copies();
    ++images_version;
}

int tile_image_count() { return static_cast<int>(images.size()); }

unsigned tile_images_version() { return images_version; }

const DATAFILE *tile_images_datafile() { return prepared; }

BITMAP *tile_image(int tile)
{
    if (tile < 0 || tile >= static_cast<int>(images.size()))
        return placeholder;
    return images[tile];
}

const uint16_t *far_tile_pixels(int tile)
{
    const int count = static_cast<int>(images.size());
    const int n = tile < 0 || tile >= count ? count : tile;
    uint16_t *copy = &far_pixels[static_cast<size_t>(n) * FAR_TILE_PIXELS];
    if (!far_made[n]) {
        BITMAP *image = n < count ? images[n] : placeholder;
        make_far_copy(image, copy);
        if (image != placeholder)
            far_covers[n] = far_copy_cover(copy, &far_rows[size_t(n) * HALF_TILE_PX]);
        far_made[n] = true;
    }
    return copy;
}

tile_cover near_tile_cover(int tile)
{
    if (tile < 0 || tile >= static_cast<int>(near_covers.size()))
        return tile_cover::opaque;
    return near_covers[tile];
}

tile_cover far_tile_cover(int tile) { return far_tile_of(tile).cover; }

// The placeholder's rows are never read: it is opaque.
near_tile near_tile_of(int tile)
{
    const int count = static_cast<int>(images.size());
    const bool own = tile >= 0 && tile < count;
    return {tile_image(tile), near_tile_cover(tile), own ? &near_rows[size_t(tile) * TILE_IMAGE_PX] : nullptr};
}

far_tile far_tile_of(int tile)
{
    const uint16_t *pixels = far_tile_pixels(tile);
    const int count = static_cast<int>(images.size());
    const int n = tile < 0 || tile >= count ? count : tile;
    return {pixels, far_covers[n], &far_rows[size_t(n) * HALF_TILE_PX]};
}

BITMAP *flipped_tile_image(int tile, cell_t flips)
{
    static BITMAP *flipped = create_bitmap_ex(COLOUR_DEPTH, TILE_IMAGE_PX, TILE_IMAGE_PX);  // 40 x 40, reused
    BITMAP *image = tile_image(tile);
    for (int y = 0; y < TILE_IMAGE_PX; ++y)
        for (int x = 0; x < TILE_IMAGE_PX; ++x) {
            const picture_pixel from = flipped_source(x, y, TILE_IMAGE_PX, flips);
            _putpixel16(flipped, x, y, _getpixel16(image, from.x, from.y));
        }
    return flipped;
}
