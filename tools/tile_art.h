// The default tile set: 52 level-building tiles of 40 x 40 pixels.
#pragma once
#include <allegro.h>

constexpr int TILE_SIDE = 40;   // tile image side in pixels
constexpr int TILE_COUNT = 52;  // tiles in the default set, numbered 0..51

const char *tile_name(int index);
// Draws tile `index` (0..TILE_COUNT-1) over the whole of a TILE_SIDE square bitmap.
void draw_tile(BITMAP *bmp, int index);
