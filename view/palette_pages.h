// The tile palette's layout: the set laid out in rows of its sheet's
// columns (26 for a set that records none), so that tile (r, c) of the
// sheet lies at row r, column c, and shown through a window of
// PALETTE_COLS x PALETTE_ROWS slots: a page of rows down and, for a sheet
// wider than the window, a first column across. Which tile each slot shows
// and which slot of the screen each one takes. Plain C++, no drawing.
#pragma once
#include "view/art_layout.h"

struct slot_corner {
    int x, y;  // top-left pixel of a slot, PALETTE_PITCH_PX square
};

// A set as the palette lays it out. A tile count alone converts to the
// layout of a set without the sheet's record: 26 to a row, 468 to a page.
struct palette_layout {
    int tiles;    // in the set, 0 or more
    int columns;  // tiles to a row, 1 or more
    palette_layout(int tile_count, int row_tiles = PALETTE_COLS);
};

int palette_page_count(const palette_layout &l);          // at least 1, also for no tiles at all
int palette_page_of(int tile, const palette_layout &l);   // the page that shows tile; the last page for a tile past the set
int palette_tiles_on(int page, const palette_layout &l);  // tiles in the page's rows, 0 for a page past the set
// page turned by pages (negative: back), held within the first and last page.
int palette_turned(int page, int pages, const palette_layout &l);

// The window's first column at its rightmost: 0 for a sheet no wider than the window.
int palette_last_left(const palette_layout &l);
// left moved by columns (negative: to the left), held within 0 and the last.
int palette_shifted(int left, int columns, const palette_layout &l);
// left moved as little as shows the column of tile.
int palette_left_showing(int tile, int left, const palette_layout &l);

slot_corner palette_slot(int index);  // index 0..PALETTE_PAGE_TILES - 1, row by row
// The tiles of slot row 0..PALETTE_ROWS - 1 of the window at (page, left):
// first, first + 1, ... fill its first count slots, and the rest are empty.
struct slot_row_tiles {
    int first, count;
};
slot_row_tiles palette_row_tiles(int slot_row, int page, int left, const palette_layout &l);
// The tile in slot index of the window at (page, left), or -1 for an empty slot.
int palette_tile_in_slot(int index, int page, int left, const palette_layout &l);
// The slot that shows tile in the window at (page, left), or -1 when it shows none.
int palette_slot_of(int tile, int page, int left, const palette_layout &l);
// A place of the sheet: its column and row, whether a tile lies there or not.
struct sheet_spot {
    int column, row;
};
// The place of the sheet in the slot at screen pixel (px, py) of the window
// at (page, left); beside the slots, the nearest slot's.
sheet_spot palette_spot_at(int px, int py, int page, int left);
// The tile in the slot at screen pixel (px, py), or -1 beside the slots and in an empty one.
int palette_tile_at(int px, int py, int page, const palette_layout &l, int left = 0);
