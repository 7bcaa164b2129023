#include "view/tile_palette.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "map/random_brush.h"
#include "view/buffer_rows.h"
#include "view/frame_state.h"
#include "view/tile_image.h"

int palette_tile_count() { return tile_image_count(); }

palette_layout loaded_palette_layout()
{
    return {palette_tile_count(), tiles_sheet_columns > 0 ? tiles_sheet_columns : PALETTE_COLS};
}

constexpr int GUTTER_PX = PALETTE_PITCH_PX - HALF_TILE_PX;  // black between one tile and the next in a row

// Black from `from` to the row's end.
static void clear_rest(uint16_t *row, uint16_t *from)
{
    std::memset(from, BLACK, (row + SCREEN_W_PX - from) * sizeof(uint16_t));
}

// Row r of each tile of a slot row, black for an empty slot and in between:
// each pixel of the row is written once. The far copies are made once per
// tile, so a page of any set is copied, never scaled.
static void compose_tile_row(uint16_t *row, int r, const uint16_t *const *pixels)
{
    uint16_t *to = row + PALETTE_LEFT + PALETTE_INSET_PX;
    std::memset(row, BLACK, (to - row) * sizeof(uint16_t));
    for (int c = 0; c < PALETTE_COLS; ++c) {
        if (pixels[c])
            std::memcpy(to, pixels[c] + r * HALF_TILE_PX, HALF_TILE_PX * sizeof(uint16_t));
        else
            std::memset(to, BLACK, HALF_TILE_PX * sizeof(uint16_t));
        to += HALF_TILE_PX;
        if (to + GUTTER_PX <= row + SCREEN_W_PX)
            std::memset(to, BLACK, GUTTER_PX * sizeof(uint16_t));
        to += GUTTER_PX;
    }
    clear_rest(row, std::min(to, row + SCREEN_W_PX));
}

// Screen row y: a row of tiles' pixels where the window has them, else black.
static void compose_row(int y, const uint16_t *const *pixels, int shown_rows)
{
    uint16_t *row = buffer_row(y);
    const int dy = y - PALETTE_TOP - PALETTE_INSET_PX;
    const int slot_row = dy / PALETTE_PITCH_PX, r = dy % PALETTE_PITCH_PX;
    if (dy < 0 || slot_row >= shown_rows || r >= HALF_TILE_PX)
        clear_rest(row, row);
    else
        compose_tile_row(row, r, pixels + slot_row * PALETTE_COLS);
}

// A ring `inset` pixels into the slot of tile, `width` pixels wide, if the window shows it.
static void frame_slot(const frame_view &v, const palette_layout &l, int tile, int inset, int width, int colour)
{
    const int index = palette_slot_of(tile, v.palette.page, v.palette.left, l);
    if (index < 0)
        return;
    const slot_corner s = palette_slot(index);
    for (int i = inset; i < inset + width; ++i)
        rect(buffer, s.x + i, s.y + i, s.x + PALETTE_PITCH_PX - 1 - i, s.y + PALETTE_PITCH_PX - 1 - i, colour);
}

// One ring round the slots of the rectangle a drag marks out, clipped to the window shown.
static void frame_drag(const frame_view &v)
{
    const palette_view &p = v.palette;
    const int first_row = p.page * PALETTE_ROWS;
    const int c1 = std::max(std::min(p.drag_from_column, p.drag_to_column) - p.left, 0);
    const int c2 = std::min(std::max(p.drag_from_column, p.drag_to_column) - p.left, PALETTE_COLS - 1);
    const int r1 = std::max(std::min(p.drag_from_row, p.drag_to_row) - first_row, 0);
    const int r2 = std::min(std::max(p.drag_from_row, p.drag_to_row) - first_row, PALETTE_ROWS - 1);
    if (c1 > c2 || r1 > r2)
        return;
    const slot_corner a = palette_slot(r1 * PALETTE_COLS + c1), b = palette_slot(r2 * PALETTE_COLS + c2);
    rect(buffer, a.x, a.y, b.x + PALETTE_PITCH_PX - 1, b.y + PALETTE_PITCH_PX - 1, PALETTE_STAMP_COLOUR);
}

// The columns shown, only for a sheet wider than the slots: "   cols 15-40/40".
static void shown_columns(const frame_view &v, const palette_layout &l, char *text, size_t size)
{
    if (palette_last_left(l) == 0)
        return;
    std::snprintf(text, size, "   cols %i-%i/%i", v.palette.left + 1, v.palette.left + PALETTE_COLS, l.columns);
}

static void print_caption(const frame_view &v, const palette_layout &l)
{
    char pointer[32] = "", columns[48] = "";
    if (v.palette.hover >= 0)
        std::snprintf(pointer, sizeof pointer, "   pointer T%i", v.palette.hover);
    shown_columns(v, l, columns, sizeof columns);
    textprintf(buffer, font, PALETTE_CAPTION_X, PALETTE_CAPTION_Y, LIGHT_TEXT, "page %i/%i of T0-T%i%s   current T%i%s",
               v.palette.page + 1, palette_page_count(l), l.tiles - 1, columns, v.current_tile, pointer);
}

// Row by row, so that each pixel of the buffer is written once.
void draw_tile_palette(const frame_view &v)
{
    const palette_layout l(palette_tile_count(), v.palette.columns);
    const uint16_t *pixels[PALETTE_PAGE_TILES] = {};  // the far copy of each slot's tile, null for an empty slot
    int shown_rows = 0;                               // slot rows down to the last that shows a tile
    for (int r = 0; r < PALETTE_ROWS; ++r) {
        const slot_row_tiles row = palette_row_tiles(r, v.palette.page, v.palette.left, l);
        for (int c = 0; c < row.count; ++c)
            pixels[r * PALETTE_COLS + c] = far_tile_pixels(row.first + c);
        if (row.count > 0)
            shown_rows = r + 1;
    }
    for (int y = 0; y < SCREEN_H_PX; ++y)
        compose_row(y, pixels, shown_rows);
    frame_slot(v, l, v.current_tile, 0, PALETTE_INSET_PX, LIGHT_TEXT);
    if (v.random)
        for (int tile : v.random->tiles)
            frame_slot(v, l, tile, PALETTE_INSET_PX, 1, PALETTE_RANDOM_COLOUR);  // on the tile's edge, inside the other frames
    frame_slot(v, l, v.palette.hover, 1, 1, PALETTE_HOVER_COLOUR);
    if (v.palette.dragging)
        frame_drag(v);
    print_caption(v, l);
}
