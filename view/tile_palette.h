// The tile palette drawn over the whole frame: the loaded tiles' far copies
// in slots, laid out as their sheet is (view/palette_pages.h), the current
// tile framed, the tile under the pointer framed inside and named on the
// caption line, with the page and, for a sheet wider than the slots, the
// columns shown. The palette's state is the view's (view/view_state.h).
#pragma once
#include "view/frame_view.h"
#include "view/palette_pages.h"

// The tiles the loaded tile.dat holds: the palette's set, 0..count - 1.
int palette_tile_count();
// The loaded set as the palette lays it out: in its sheet's columns where it records them.
palette_layout loaded_palette_layout();
void draw_tile_palette(const frame_view &v);  // the whole buffer, nothing of the map under it
