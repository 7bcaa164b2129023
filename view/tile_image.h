// Tile images by tile number, with a placeholder for numbers the loaded
// tile datafile has no image for.
#pragma once
#include <allegro.h>

constexpr int TILE_IMAGE_PX = 40;  // side of every tile image and of the placeholder

void prepare_tile_images();  // after tiles_data is loaded, before the first frame
BITMAP *tile_image(int tile);
