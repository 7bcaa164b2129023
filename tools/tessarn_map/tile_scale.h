// Bringing a tile of any size to the editor's 40 x 40: whole-number
// enlargements repeat pixels, so pixel art stays crisp; every other size
// is averaged over the area each new pixel covers, unless the user asks
// for the nearest pixel (pixel art enlarged by 2.5, say). A pixel is four
// bytes: red, green and blue times its opacity, then the opacity, so an
// average weighs each colour by how opaque it is.
#pragma once
#include <cstdint>

#include "view/art_layout.h"

constexpr int PIXEL_BYTES = 4;  // red, green, blue (each times the opacity) and the opacity

enum class tile_filter { none, nearest, area_average };

// The filter that brings a w x h tile to TILE_IMAGE_PX square when the
// user chose none.
tile_filter filter_for(int w, int h);
const char *filter_name(tile_filter filter);

// Scales the w x h tile at pixels (rows stride bytes apart) into out,
// TILE_IMAGE_PX x TILE_IMAGE_PX pixels row by row, by filter (none only
// for a tile already TILE_IMAGE_PX square).
void scale_tile(const uint8_t *pixels, int w, int h, int stride, tile_filter filter, uint8_t *out);
