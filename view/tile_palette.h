// The tile palette drawn over the whole frame: one page of the loaded
// tiles' far copies in slots, the current tile framed, the tile under the
// pointer framed inside and named on the caption line.
#pragma once

extern bool palette_shown;   // the frame shows the palette instead of the map
extern int palette_page;     // page shown, 0..palette_page_count(palette_tile_count()) - 1
extern int palette_hover;    // tile under the pointer, -1 for none

// The tiles the loaded tile.dat holds: the palette's set, 0..count - 1.
int palette_tile_count();
void draw_tile_palette();  // the whole buffer, nothing of the map under it
