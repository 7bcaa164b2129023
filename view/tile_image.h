// Tile images by tile number, with a placeholder for numbers the loaded
// tile datafile has no image for.
#pragma once
#include <allegro.h>

void prepare_tile_images();  // after tiles_data is loaded, before the first frame
BITMAP *tile_image(int tile);
