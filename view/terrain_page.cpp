/*
 * Turns terrain numbers into pages and slots, and pixels back into terrains, by integer
 * arithmetic; terrain_slot and terrain_at must keep the same column-first order, or the pointer
 * names another terrain than the one drawn.
 */
#include "view/terrain_page.h"

#include <algorithm>

int terrain_page_count(int terrains) { return std::max(1, (terrains + TERRAINS_A_PAGE - 1) / TERRAINS_A_PAGE); }

int terrain_page_of(int terrain) { return std::max(terrain, 0) / TERRAINS_A_PAGE; }

int terrain_page_turned(int page, int pages, int terrains)
{
    return std::clamp(page + pages, 0, terrain_page_count(terrains) - 1);
}

slot_corner terrain_slot(int row)
{
    const int column = row / TERRAIN_PAGE_ROWS, down = row % TERRAIN_PAGE_ROWS;
    return palette_slot(down * PALETTE_COLS + column * TERRAIN_COLUMN_SLOTS);
}

int terrain_at(int px, int py, int page, int terrains)
{
    const int dx = px - PALETTE_LEFT, dy = py - PALETTE_TOP;
    const int column_px = TERRAIN_COLUMN_SLOTS * PALETTE_PITCH_PX;
    // Tested before dividing, since -1 / PALETTE_PITCH_PX is 0 and would count as the first row.
    if (dx < 0 || dy < 0 || dx >= TERRAIN_COLUMNS * column_px || dy >= TERRAIN_PAGE_ROWS * PALETTE_PITCH_PX)
        return -1;
    const int n = page * TERRAINS_A_PAGE + dx / column_px * TERRAIN_PAGE_ROWS + dy / PALETTE_PITCH_PX;
    return n < terrains ? n : -1;
}
