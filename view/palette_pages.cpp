/*
 * Converts between tile numbers, places in the sheet, slots of the window and screen pixels, by
 * arithmetic alone. A tile's row is tile / columns and its column tile % columns; page chooses the
 * rows shown and left the first column. The way from a pixel to a tile runs through the slot index
 * to the row's run of tiles, which settles the empty slots. Nothing is kept between calls, so the
 * caller passes the same page and left to each.
 */
#include "view/palette_pages.h"

#include <algorithm>

// At least one column, as the functions below divide by it.
palette_layout::palette_layout(int tile_count, int row_tiles)
    : tiles(std::max(tile_count, 0)), columns(std::max(row_tiles, 1))
{
}

// Rounded up, so a partly filled last row counts: 27 tiles in 26 columns make 2 rows.
static int rows_of(const palette_layout &l) { return (l.tiles + l.columns - 1) / l.columns; }

int palette_page_count(const palette_layout &l) { return std::max(1, (rows_of(l) + PALETTE_ROWS - 1) / PALETTE_ROWS); }

int palette_page_of(int tile, const palette_layout &l)
{
    return std::clamp(std::max(tile, 0) / l.columns / PALETTE_ROWS, 0, palette_page_count(l) - 1);
}

int palette_tiles_on(int page, const palette_layout &l)
{
    const int page_tiles = PALETTE_ROWS * l.columns;
    // With 500 tiles and 468 to a page, page 1 holds 32.
    return std::clamp(l.tiles - page * page_tiles, 0, page_tiles);
}

int palette_turned(int page, int pages, const palette_layout &l)
{
    return std::clamp(page + pages, 0, palette_page_count(l) - 1);
}

int palette_last_left(const palette_layout &l) { return std::max(0, l.columns - PALETTE_COLS); }

int palette_shifted(int left, int columns, const palette_layout &l)
{
    return std::clamp(left + columns, 0, palette_last_left(l));
}

int palette_left_showing(int tile, int left, const palette_layout &l)
{
    const int column = std::max(tile, 0) % l.columns;
    // With a window 26 wide, column 30 and left 0 give 5, which puts the tile in the last slot
    // column.
    const int showing = std::clamp(left, column - PALETTE_COLS + 1, column);
    return palette_shifted(showing, 0, l);
}

slot_corner palette_slot(int index)
{
    return {PALETTE_LEFT + index % PALETTE_COLS * PALETTE_PITCH_PX, PALETTE_TOP + index / PALETTE_COLS * PALETTE_PITCH_PX};
}

slot_row_tiles palette_row_tiles(int slot_row, int page, int left, const palette_layout &l)
{
    const long first = long(page * PALETTE_ROWS + slot_row) * l.columns + left;
    // The least of the window's width, the columns from left on and the tiles from first on; a
    // negative count becomes 0 below.
    const long count = std::min({long(PALETTE_COLS), long(l.columns - left), l.tiles - first});
    return {int(std::min(first, long(l.tiles))), int(std::max(count, 0L))};
}

int palette_tile_in_slot(int index, int page, int left, const palette_layout &l)
{
    if (index < 0 || index >= PALETTE_PAGE_TILES)
        return -1;
    const slot_row_tiles row = palette_row_tiles(index / PALETTE_COLS, page, left, l);
    return index % PALETTE_COLS < row.count ? row.first + index % PALETTE_COLS : -1;
}

int palette_slot_of(int tile, int page, int left, const palette_layout &l)
{
    if (tile < 0 || tile >= l.tiles)
        return -1;
    const int row = tile / l.columns - page * PALETTE_ROWS, column = tile % l.columns - left;
    if (row < 0 || row >= PALETTE_ROWS || column < 0 || column >= PALETTE_COLS)
        return -1;
    return row * PALETTE_COLS + column;
}

int palette_tile_at(int px, int py, int page, const palette_layout &l, int left)
{
    const int dx = px - PALETTE_LEFT, dy = py - PALETTE_TOP;
    // Negative offsets are refused before dividing, which rounds towards 0 and would put -1 in
    // slot 0.
    if (dx < 0 || dy < 0 || dx >= PALETTE_COLS * PALETTE_PITCH_PX || dy >= PALETTE_ROWS * PALETTE_PITCH_PX)
        return -1;
    return palette_tile_in_slot(dy / PALETTE_PITCH_PX * PALETTE_COLS + dx / PALETTE_PITCH_PX, page, left, l);
}

sheet_spot palette_spot_at(int px, int py, int page, int left)
{
    const int column = std::clamp((px - PALETTE_LEFT) / PALETTE_PITCH_PX, 0, PALETTE_COLS - 1);
    const int row = std::clamp((py - PALETTE_TOP) / PALETTE_PITCH_PX, 0, PALETTE_ROWS - 1);
    return {left + column, page * PALETTE_ROWS + row};
}
