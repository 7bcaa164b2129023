#include "input/palette_input.h"

#include <algorithm>
#include <allegro.h>

#include "input/held_keys.h"
#include "input/input_mode.h"
#include "input/key_press.h"
#include "input/pointer.h"
#include "input/quit_request.h"
#include "map/editor_state.h"
#include "view/palette_pages.h"
#include "view/tile_palette.h"
#include "view/view_state.h"

namespace {

// One edge per key, shared in and out of the palette, so that a press that
// opened or closed it never counts again on the other side.
press_edge palette_key;    // T
press_edge escape_key;     // Escape, looked at only while the palette is open
press_edge page_down_key;  // Page Down
press_edge page_up_key;    // Page Up
press_edge left_button;    // the left button alone
bool releasing = false;    // the palette has closed; its mode waits for Escape and the buttons to come up

int last_tile() { return std::max(palette_tile_count() - 1, 0); }

void close_palette()
{
    palette_shown = false;
    releasing = true;
}

void take_tile_at_pointer()
{
    const int tile = palette_tile_at(pointer_x(), pointer_y(), palette_page, palette_tile_count());
    if (tile < 0)
        return;
    current_tile = tile;
    close_palette();
}

// Each key's edge is read every pass, so none is skipped by another's
// press. The page is held within the set, which may have been reloaded.
void palette_open_step()
{
    palette_page = palette_turned(palette_page, 0, palette_tile_count());
    palette_hover = palette_tile_at(pointer_x(), pointer_y(), palette_page, palette_tile_count());
    const bool t = pressed_now(key[KEY_T], palette_key);
    const bool escape = pressed_now(key[KEY_ESC], escape_key);
    if (t || escape) {
        close_palette();
        return;
    }
    if (pressed_now(key[KEY_PGDN], page_down_key))
        turn_palette_page(1);
    if (pressed_now(key[KEY_PGUP], page_up_key))
        turn_palette_page(-1);
    // The wheel turned away from the user goes back, as it scrolls the map up.
    turn_palette_page(-wheel_notches());
    if (pressed_now(pointer_buttons() == LEFT_BUTTON_ONLY, left_button))
        take_tile_at_pointer();
}

// A quit ends the palette at once, so the frame loop sees it at the top of the next pass.
bool palette_step()
{
    if (quit_requested()) {
        palette_shown = releasing = false;
        return false;
    }
    if (releasing)
        releasing = key[KEY_ESC] || pointer_buttons() != 0;
    else
        palette_open_step();
    return releasing || palette_shown;
}

const input_mode PALETTE = {palette_step, mode_frame::composed};

// A button or Escape already down when the palette opens is no click or close in it.
void open_palette()
{
    palette_page = palette_page_of(current_tile, palette_tile_count());
    palette_hover = -1;
    palette_shown = true;
    releasing = false;
    pressed_now(pointer_buttons() == LEFT_BUTTON_ONLY, left_button);
    pressed_now(key[KEY_ESC], escape_key);
    begin_mode(PALETTE);
}

}  // namespace

void turn_palette_page(int pages)
{
    if (palette_shown)
        palette_page = palette_turned(palette_page, pages, palette_tile_count());
}

// A tile past the set (picked from a map made with another one) steps back into it.
void handle_palette_keys()
{
    if (pressed_now(key[KEY_PGDN], page_down_key) && current_tile < last_tile())
        ++current_tile;
    if (pressed_now(key[KEY_PGUP], page_up_key) && current_tile > 0)
        current_tile = std::min(current_tile - 1, last_tile());
    if (pressed_now(key[KEY_T], palette_key) && !ctrl_held())
        open_palette();
}
