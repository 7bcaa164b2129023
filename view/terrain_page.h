// The tile palette's page of terrains (W in the palette): the loaded
// terrains listed in two columns of PALETTE_ROWS rows a page, each row a
// slot with the terrain's tile and its name beside it. Which terrain each
// row shows and where. Plain C++, no drawing.
#pragma once
#include "view/palette_pages.h"

constexpr int TERRAIN_COLUMNS = 2;                                  // columns of terrains on a page
constexpr int TERRAIN_COLUMN_SLOTS = PALETTE_COLS / TERRAIN_COLUMNS; // tile slots a column of terrains spans
constexpr int TERRAIN_PAGE_ROWS = PALETTE_ROWS;
constexpr int TERRAINS_A_PAGE = TERRAIN_COLUMNS * TERRAIN_PAGE_ROWS;
constexpr int TERRAIN_NAME_GAP_PX = 4;                              // between a terrain's slot and its name

int terrain_page_count(int terrains);            // at least 1, also for none
int terrain_page_of(int terrain);                // the page that lists terrain n
int terrain_page_turned(int page, int pages, int terrains);  // held within the first and last page
// The slot of the n-th terrain of a page, 0..TERRAINS_A_PAGE - 1: down the first column, then the second.
slot_corner terrain_slot(int row);
// The terrain listed at screen pixel (px, py) on the page, or -1 beside the rows and past the list.
int terrain_at(int px, int py, int page, int terrains);
