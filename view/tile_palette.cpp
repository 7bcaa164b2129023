#include "view/tile_palette.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "map/editor_state.h"
#include "view/buffer_rows.h"
#include "view/datafile_check.h"
#include "view/frame_state.h"
#include "view/palette_pages.h"
#include "view/tile_image.h"

bool palette_shown = false;
int palette_page = 0;
int palette_hover = -1;

int palette_tile_count() { return datafile_objects(tiles_data); }

// The far copies are made once per tile, so a page of any set is copied, never scaled.
static void copy_far_tile(int tile, slot_corner slot)
{
    const uint16_t *pixels = far_tile_pixels(tile);
    for (int r = 0; r < HALF_TILE_PX; ++r)
        std::memcpy(buffer_row(slot.y + PALETTE_INSET_PX + r) + slot.x + PALETTE_INSET_PX, pixels + r * HALF_TILE_PX,
                    HALF_TILE_PX * sizeof(uint16_t));
}

// A ring `inset` pixels into the slot of tile, `width` pixels wide, if the page shows it.
static void frame_slot(int tile, int inset, int width, int colour)
{
    const int index = tile - palette_first_tile(palette_page);
    if (tile < 0 || index < 0 || index >= palette_tiles_on(palette_page, palette_tile_count()))
        return;
    const slot_corner s = palette_slot(index);
    for (int i = inset; i < inset + width; ++i)
        rect(buffer, s.x + i, s.y + i, s.x + PALETTE_PITCH_PX - 1 - i, s.y + PALETTE_PITCH_PX - 1 - i, colour);
}

static void print_caption(int tiles)
{
    char pointer[32] = "";
    if (palette_hover >= 0)
        std::snprintf(pointer, sizeof pointer, "   pointer T%i", palette_hover);
    textprintf(buffer, font, PALETTE_CAPTION_X, PALETTE_CAPTION_Y, LIGHT_TEXT, "page %i/%i of T0-T%i   current T%i%s",
               palette_page + 1, palette_page_count(tiles), tiles - 1, current_tile, pointer);
}

void draw_tile_palette()
{
    const int tiles = palette_tile_count();
    clear_to_color(buffer, BLACK);
    const int first = palette_first_tile(palette_page);
    const int shown = palette_tiles_on(palette_page, tiles);
    for (int i = 0; i < shown; ++i)
        copy_far_tile(first + i, palette_slot(i));
    frame_slot(current_tile, 0, PALETTE_INSET_PX, LIGHT_TEXT);
    frame_slot(palette_hover, 1, 1, PALETTE_HOVER_COLOUR);
    print_caption(tiles);
}
