// The tile palette drawn over the whole frame: one page of the loaded
// tiles' far copies in slots, the current tile framed, the tile under the
// pointer framed inside and named on the caption line.
// The palette's state is the view's (view/view_state.h).
#pragma once
#include "view/frame_view.h"

// The tiles the loaded tile.dat holds: the palette's set, 0..count - 1.
int palette_tile_count();
void draw_tile_palette(const frame_view &v);  // the whole buffer, nothing of the map under it
