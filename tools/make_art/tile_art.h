// The default tile set: DEFAULT_TILE_COUNT level-building tiles of
// TILE_IMAGE_PX square.
#pragma once
#include <allegro.h>

#include "view/art_layout.h"

const char *tile_name(int index);
// Draws tile `index` (0..DEFAULT_TILE_COUNT-1) over the whole of a
// TILE_IMAGE_PX square bitmap.
void draw_default_tile(BITMAP *bmp, int index);
