#include "view/palette_pages.h"

#include <algorithm>

#include "view/art_layout.h"

int palette_page_count(int tiles) { return std::max(1, (tiles + PALETTE_PAGE_TILES - 1) / PALETTE_PAGE_TILES); }

int palette_page_of(int tile, int tiles)
{
    return std::clamp(tile / PALETTE_PAGE_TILES, 0, palette_page_count(tiles) - 1);
}

int palette_first_tile(int page) { return page * PALETTE_PAGE_TILES; }

int palette_tiles_on(int page, int tiles)
{
    return std::clamp(tiles - palette_first_tile(page), 0, PALETTE_PAGE_TILES);
}

int palette_turned(int page, int pages, int tiles)
{
    return std::clamp(page + pages, 0, palette_page_count(tiles) - 1);
}

slot_corner palette_slot(int index)
{
    return {PALETTE_LEFT + index % PALETTE_COLS * PALETTE_PITCH_PX, PALETTE_TOP + index / PALETTE_COLS * PALETTE_PITCH_PX};
}

int palette_tile_at(int px, int py, int page, int tiles)
{
    const int dx = px - PALETTE_LEFT, dy = py - PALETTE_TOP;
    if (dx < 0 || dy < 0 || dx >= PALETTE_COLS * PALETTE_PITCH_PX || dy >= PALETTE_ROWS * PALETTE_PITCH_PX)
        return -1;
    const int index = dy / PALETTE_PITCH_PX * PALETTE_COLS + dx / PALETTE_PITCH_PX;
    return index < palette_tiles_on(page, tiles) ? palette_first_tile(page) + index : -1;
}
