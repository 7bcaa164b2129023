// Tile images by tile number, with a placeholder for numbers the loaded
// tile datafile has no image for.
#pragma once
#include <allegro.h>

#include "view/art_layout.h"

// Takes the images of a loaded tile datafile, which must outlive their use.
void prepare_tile_images(const DATAFILE *tiles);
BITMAP *tile_image(int tile);
