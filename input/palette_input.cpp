#include "input/palette_input.h"

#include <allegro.h>

#include "input/commands.h"
#include "input/held_keys.h"
#include "input/input_mode.h"
#include "input/key_press.h"
#include "input/pointer.h"
#include "input/press_latch.h"
#include "input/quit_request.h"
#include "input/tile_steps.h"
#include "map/editor_state.h"
#include "view/palette_pages.h"
#include "view/tile_palette.h"
#include "view/view_state.h"

namespace {

press_edge left_button;    // the left button alone, in the palette
bool releasing = false;    // the palette has closed; its mode waits for Escape and the buttons to come up

void take_tile_at_pointer()
{
    if (set_tile(palette_tile_at(pointer_x(), pointer_y(), palette_page, loaded_palette_layout(), palette_left)))
        close_palette();
}

void shift_palette_columns(int columns)
{
    if (palette_shown)
        palette_left = palette_shifted(palette_left, columns, loaded_palette_layout());
}

// Every key row is looked at in every pass, so that none is skipped by
// another's press. The page is held within the set, which may have been
// reloaded.
void palette_open_step()
{
    const palette_layout layout = loaded_palette_layout();
    palette_page = palette_turned(palette_page, 0, layout);
    palette_left = palette_shifted(palette_left, 0, layout);
    palette_hover = palette_tile_at(pointer_x(), pointer_y(), palette_page, layout, palette_left);
    command_run keys = start_commands(command_place::palette, command_pace::once_per_press);
    run_commands(keys, nullptr);
    const bool click = pressed_now(pointer_buttons() == LEFT_BUTTON_ONLY, left_button);
    if (!palette_shown)
        return;
    // The wheel turned away from the user goes back, as it scrolls the map
    // up; with Shift, across a sheet wider than the slots, left.
    if (shift_held() && palette_last_left(loaded_palette_layout()) > 0)
        shift_palette_columns(-wheel_notches());
    else
        turn_palette_page(-wheel_notches());
    if (click)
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
        releasing = key_down(KEY_ESC) || pointer_buttons() != 0;
    else
        palette_open_step();
    return releasing || palette_shown;
}

const input_mode PALETTE_MODE = {palette_step, mode_frame::composed};

}  // namespace

bool next_tile_of_set() { return step_tile(1, tile_reach::loaded_set); }

bool previous_tile_of_set() { return step_tile(-1, tile_reach::loaded_set); }

// A key or button already down when the palette opens is no press in it.
bool open_palette()
{
    const palette_layout layout = loaded_palette_layout();
    palette_page = palette_page_of(current_tile, layout);
    palette_left = palette_left_showing(current_tile, palette_left, layout);
    palette_hover = -1;
    palette_shown = true;
    releasing = false;
    note_keys_down(command_place::palette);
    pressed_now(pointer_buttons() == LEFT_BUTTON_ONLY, left_button);
    begin_mode(PALETTE_MODE);
    return true;
}

bool close_palette()
{
    if (!palette_shown)
        return false;
    palette_shown = false;
    releasing = true;
    return true;
}

bool next_palette_page()
{
    turn_palette_page(1);
    return palette_shown;
}

bool previous_palette_page()
{
    turn_palette_page(-1);
    return palette_shown;
}

bool palette_column_left()
{
    shift_palette_columns(-1);
    return palette_shown;
}

bool palette_column_right()
{
    shift_palette_columns(1);
    return palette_shown;
}

void turn_palette_page(int pages)
{
    if (palette_shown)
        palette_page = palette_turned(palette_page, pages, loaded_palette_layout());
}
