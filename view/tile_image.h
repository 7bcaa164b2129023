// Tile images by tile number, with a placeholder for numbers the loaded
// tile datafile has no image for, and each one's 20 x 20 copy for the far
// zoom, made once so that no frame has to scale them.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "datafile/datafile_scan.h"
#include "view/art_layout.h"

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
// What is drawn for a tile number without a usable image; made on first use.
BITMAP *tile_placeholder();
