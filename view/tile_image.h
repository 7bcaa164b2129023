// Tile images by tile number, with a placeholder for numbers the loaded
// tile datafile has no image for.
#pragma once
#include <allegro.h>

#include "view/art_layout.h"

// Why an object of the tile datafile cannot be drawn as a tile: only a
// bitmap of TILE_IMAGE_PX square at COLOUR_DEPTH can be blitted and scaled.
enum class tile_fault { none, not_a_bitmap, wrong_size, wrong_depth };
tile_fault tile_fault_of(const DATAFILE &object);

// Takes the images of a loaded tile datafile, which must outlive their use.
void prepare_tile_images(const DATAFILE *tiles);
BITMAP *tile_image(int tile);
// What is drawn for a tile number without a usable image; made on first use.
BITMAP *tile_placeholder();
