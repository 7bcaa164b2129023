// Tile images by tile number, with a placeholder for numbers the loaded
// tile datafile has no image for, and each one's 20 x 20 copy for the far
// zoom, made once so that no frame has to scale them.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "datafile/datafile_scan.h"
#include "map/level.h"
#include "view/art_layout.h"
#include "view/tile_masks.h"

// Why an object of the tile datafile cannot be drawn as a tile: only a
// bitmap of TILE_IMAGE_PX square at COLOUR_DEPTH can be blitted and scaled.
enum class tile_fault { none, not_a_bitmap, wrong_size, wrong_depth };
tile_fault tile_fault_of(const DATAFILE &object);
// The same for an object as the loader describes it before its bitmap is made.
tile_fault tile_fault_of(const datafile_object &object);

// Takes the images of a loaded tile datafile, which must outlive their use,
// and makes their far copies; may be called again for another datafile.
void prepare_tile_images(const DATAFILE *tiles);
BITMAP *tile_image(int tile);      // 40 x 40
// Tiles of the datafile last prepared: tile numbers 0 to tile_image_count() - 1 have images.
int tile_image_count();
// Goes up by one each time prepare_tile_images takes a datafile, so whatever
// keeps something made from the images (a page of scaled tiles) can tell it is stale.
unsigned tile_images_version();
// The datafile prepare_tile_images last took; its loader keeps it as long as the images are drawn.
const DATAFILE *tile_images_datafile();
// 20 x 20 pixels, row by row, as stretch_blit scales tile_image(tile).
const uint16_t *far_tile_pixels(int tile);

// How a tile's picture meets the mask colour (view/tile_masks.h): known for
// each image once, as it is prepared (a far copy's as the copy is made, on
// its first use). The placeholder is opaque: it is drawn whole.
tile_cover near_tile_cover(int tile);  // of tile_image(tile)
tile_cover far_tile_cover(int tile);   // of far_tile_pixels(tile)
// A tile's picture at each zoom with its cover and its rows' kinds, in one look-up.
struct near_tile {
    const BITMAP *image;
    tile_cover cover;
    const row_kind *rows;  // TILE_IMAGE_PX of them
};
struct far_tile {
    const uint16_t *pixels;
    tile_cover cover;
    const row_kind *rows;  // HALF_TILE_PX of them
};
near_tile near_tile_of(int tile);
far_tile far_tile_of(int tile);

// Where in a tile's picture, side pixels a side, the pixel a cell with
// these flips shows at (x, y) comes from: the diagonal flip (a transpose)
// is applied first, then the flip left to right, then top to bottom, as
// Tiled applies them.
struct picture_pixel {
    int x, y;
};
inline picture_pixel flipped_source(int x, int y, int side, cell_t flips)
{
    const int fx = flips & FLIP_H ? side - 1 - x : x;
    const int fy = flips & FLIP_V ? side - 1 - y : y;
    return flips & FLIP_D ? picture_pixel{fy, fx} : picture_pixel{fx, fy};
}
// tile_image(tile) flipped so, in a bitmap of its own that the next call draws anew.
BITMAP *flipped_tile_image(int tile, cell_t flips);
// What is drawn for a tile number without a usable image; made on first use.
BITMAP *tile_placeholder();
