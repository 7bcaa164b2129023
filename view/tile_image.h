// Tile images by tile number, with a placeholder for numbers the loaded
// tile datafile has no image for, and each one's 20 x 20 copy for the far
// zoom, made once so that no frame has to scale them.
#pragma once
#include <allegro.h>

#include <cstdint>

#include "view/art_layout.h"

// Takes the images of a loaded tile datafile, which must outlive their use,
// and makes their far copies; may be called again for another datafile.
void prepare_tile_images(const DATAFILE *tiles);
BITMAP *tile_image(int tile);      // 40 x 40
// 20 x 20 pixels, row by row, as stretch_blit scales tile_image(tile).
const uint16_t *far_tile_pixels(int tile);
