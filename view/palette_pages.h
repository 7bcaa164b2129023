// The tile palette's pages: which tiles a page shows and which slot of the
// screen each one takes. Plain C++, no drawing.
#pragma once

struct slot_corner {
    int x, y;  // top-left pixel of a slot, PALETTE_PITCH_PX square
};

int palette_page_count(int tiles);             // at least 1, also for no tiles at all
int palette_page_of(int tile, int tiles);      // the page that shows tile; the last page for a tile past the set
int palette_first_tile(int page);              // the tile in the page's first slot
int palette_tiles_on(int page, int tiles);     // tiles the page shows, 0 for a page past the set
// page turned by pages (negative: back), held within the first and last page.
int palette_turned(int page, int pages, int tiles);
slot_corner palette_slot(int index);           // index 0..PALETTE_PAGE_TILES - 1, row by row
// The tile in the slot at screen pixel (px, py) on page, or -1 beside the slots and past the set.
int palette_tile_at(int px, int py, int page, int tiles);
