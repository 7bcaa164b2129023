#include "view/tile_palette.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "view/buffer_rows.h"
#include "view/frame_state.h"
#include "view/palette_pages.h"
#include "view/tile_image.h"

int palette_tile_count() { return tile_image_count(); }

constexpr int GUTTER_PX = PALETTE_PITCH_PX - HALF_TILE_PX;  // black between one tile and the next in a row

// Black from `from` to the row's end.
static void clear_rest(uint16_t *row, uint16_t *from)
{
    std::memset(from, BLACK, (row + SCREEN_W_PX - from) * sizeof(uint16_t));
}

// Row r of each tile of a slot row, with black in between: each pixel of
// the row is written once. The far copies are made once per tile, so a
// page of any set is copied, never scaled.
static void compose_tile_row(uint16_t *row, int r, const uint16_t *const *pixels, int count)
{
    uint16_t *to = row + PALETTE_LEFT + PALETTE_INSET_PX;
    std::memset(row, BLACK, (to - row) * sizeof(uint16_t));
    for (int c = 0; c < count; ++c) {
        std::memcpy(to, pixels[c] + r * HALF_TILE_PX, HALF_TILE_PX * sizeof(uint16_t));
        to += HALF_TILE_PX;
        if (to + GUTTER_PX <= row + SCREEN_W_PX)
            std::memset(to, BLACK, GUTTER_PX * sizeof(uint16_t));
        to += GUTTER_PX;
    }
    clear_rest(row, std::min(to, row + SCREEN_W_PX));
}

// Screen row y: a row of tiles' pixels where the page has them, else black.
static void compose_row(int y, const uint16_t *const *pixels, int shown)
{
    uint16_t *row = buffer_row(y);
    const int dy = y - PALETTE_TOP - PALETTE_INSET_PX;
    const int slot_row = dy / PALETTE_PITCH_PX, r = dy % PALETTE_PITCH_PX;
    const int from = slot_row * PALETTE_COLS;
    if (dy < 0 || slot_row >= PALETTE_ROWS || r >= HALF_TILE_PX || from >= shown)
        clear_rest(row, row);
    else
        compose_tile_row(row, r, pixels + from, std::min(PALETTE_COLS, shown - from));
}

// A ring `inset` pixels into the slot of tile, `width` pixels wide, if the page shows it.
static void frame_slot(int page, int tile, int inset, int width, int colour)
{
    const int index = tile - palette_first_tile(page);
    if (tile < 0 || index < 0 || index >= palette_tiles_on(page, palette_tile_count()))
        return;
    const slot_corner s = palette_slot(index);
    for (int i = inset; i < inset + width; ++i)
        rect(buffer, s.x + i, s.y + i, s.x + PALETTE_PITCH_PX - 1 - i, s.y + PALETTE_PITCH_PX - 1 - i, colour);
}

static void print_caption(const frame_view &v, int tiles)
{
    char pointer[32] = "";
    if (v.palette.hover >= 0)
        std::snprintf(pointer, sizeof pointer, "   pointer T%i", v.palette.hover);
    textprintf(buffer, font, PALETTE_CAPTION_X, PALETTE_CAPTION_Y, LIGHT_TEXT, "page %i/%i of T0-T%i   current T%i%s",
               v.palette.page + 1, palette_page_count(tiles), tiles - 1, v.current_tile, pointer);
}

// Row by row, so that each pixel of the buffer is written once.
void draw_tile_palette(const frame_view &v)
{
    const int tiles = palette_tile_count();
    const int first = palette_first_tile(v.palette.page);
    const int shown = palette_tiles_on(v.palette.page, tiles);
    const uint16_t *pixels[PALETTE_PAGE_TILES];  // the far copy of each slot's tile
    for (int i = 0; i < shown; ++i)
        pixels[i] = far_tile_pixels(first + i);
    for (int y = 0; y < SCREEN_H_PX; ++y)
        compose_row(y, pixels, shown);
    frame_slot(v.palette.page, v.current_tile, 0, PALETTE_INSET_PX, LIGHT_TEXT);
    frame_slot(v.palette.page, v.palette.hover, 1, 1, PALETTE_HOVER_COLOUR);
    print_caption(v, tiles);
}
