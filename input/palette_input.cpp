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
#include "view/terrain_page.h"
#include "view/tile_palette.h"
#include "view/tile_terrains.h"
#include "view/view_state.h"

namespace {

press_edge left_button;    // the left button alone, in the palette
bool releasing = false;    // the palette has closed; its mode waits for Escape and the buttons to come up

int terrain_count() { return int(listed_terrains().size()); }

int tile_at_pointer()
{
    return palette_tile_at(pointer_x(), pointer_y(), palette_page, loaded_palette_layout(), palette_left);
}

sheet_spot spot_at_pointer() { return palette_spot_at(pointer_x(), pointer_y(), palette_page, palette_left); }

// A press on a tile begins a drag, whose release takes that tile, or the
// rectangle dragged across as a stamp; with Ctrl the tile goes into the
// random set, or out of it, and the palette stays open for the next.
void press_on_tile()
{
    const int tile = tile_at_pointer();
    if (tile < 0)
        return;
    if (ctrl_held()) {
        toggle_random_brush_tile(tile);
        return;
    }
    palette_dragging = true;
    palette_drag_from = palette_drag_to = spot_at_pointer();
}

void end_drag()
{
    palette_dragging = false;
    const sheet_spot a = palette_drag_from, b = palette_drag_to;
    const palette_layout layout = loaded_palette_layout();
    bool taken;
    if (a.column == b.column && a.row == b.row)
        taken = set_tile(a.row * layout.columns + a.column);
    else
        taken = set_stamp(stamp_of_sheet(layout.columns, layout.tiles, a.column, a.row, b.column, b.row));
    if (taken)
        close_palette();
}

void drag_step()
{
    if (pointer_buttons() & LEFT_BUTTON_ONLY)
        palette_drag_to = spot_at_pointer();
    else
        end_drag();
}

void take_terrain_at_pointer()
{
    if (set_terrain(terrain_at(pointer_x(), pointer_y(), terrain_page, terrain_count())))
        close_palette();
}

// What lies under the pointer on the page shown: a tile, or a listed terrain.
int hovered()
{
    if (palette_terrains)
        return terrain_at(pointer_x(), pointer_y(), terrain_page, terrain_count());
    return palette_tile_at(pointer_x(), pointer_y(), palette_page, loaded_palette_layout(), palette_left);
}

// The terrains are one column of pages; only the tiles move across.
bool shift_palette_columns(int columns)
{
    if (palette_shown && !palette_terrains)
        palette_left = palette_shifted(palette_left, columns, loaded_palette_layout());
    return palette_shown && !palette_terrains;
}

// Every key row is looked at in every pass, so that none is skipped by
// another's press. The pages are held within the set, which may have been
// reloaded.
void palette_open_step()
{
    const palette_layout layout = loaded_palette_layout();
    palette_page = palette_turned(palette_page, 0, layout);
    palette_left = palette_shifted(palette_left, 0, layout);
    terrain_page = terrain_page_turned(terrain_page, 0, terrain_count());
    palette_hover = hovered();
    command_run keys = start_commands(command_place::palette, command_pace::once_per_press);
    run_commands(keys, nullptr);
    const bool click = pressed_now(pointer_buttons() == LEFT_BUTTON_ONLY, left_button);
    if (!palette_shown)
        return;
    // The wheel turned away from the user goes back, as it scrolls the map
    // up; with Shift, across a sheet wider than the slots, left.
    if (shift_held() && palette_last_left(loaded_palette_layout()) > 0 && !palette_terrains)
        shift_palette_columns(-wheel_notches());
    else
        turn_palette_page(-wheel_notches());
    if (click && palette_terrains)
        take_terrain_at_pointer();
    else if (palette_dragging)
        drag_step();
    else if (click)
        press_on_tile();
}

// A quit ends the palette at once, so the frame loop sees it at the top of the next pass.
bool palette_step()
{
    if (quit_requested()) {
        palette_shown = releasing = palette_dragging = false;
        return false;
    }
    if (releasing)
        releasing = key_down(KEY_ESC) || pointer_buttons() != 0;
    else
        palette_open_step();
    return releasing || palette_shown;
}

const input_mode PALETTE_MODE = {palette_step, mode_frame::composed};

// In the order a user meets them; the README says the same.
const help_row POINTER_USES[] = {
    {"left click", "take the tile, or the terrain, and close the palette"},
    {"left drag across tiles", "that rectangle of the sheet becomes the brush, a stamp"},
    {"Ctrl + left click", "the tile into the random set, or out of it; the palette stays open"},
    {"wheel", "turn the pages; with Shift: across a wide sheet"},
};

}  // namespace

bool next_tile_of_set() { return step_tile(1, tile_reach::loaded_set); }

bool previous_tile_of_set() { return step_tile(-1, tile_reach::loaded_set); }

// A key or button already down when the palette opens is no press in it.
// It opens on the terrains while one is the brush.
bool open_palette()
{
    const palette_layout layout = loaded_palette_layout();
    palette_page = palette_page_of(current_tile, layout);
    palette_left = palette_left_showing(current_tile, palette_left, layout);
    palette_terrains = terrain_listed(brush_terrain) != nullptr;
    if (palette_terrains)
        terrain_page = terrain_page_of(brush_terrain);
    palette_hover = -1;
    palette_dragging = false;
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
    palette_dragging = false;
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

bool palette_column_left() { return shift_palette_columns(-1); }

bool palette_column_right() { return shift_palette_columns(1); }

bool toggle_palette_terrains()
{
    if (!palette_shown)
        return false;
    palette_terrains = !palette_terrains;
    palette_dragging = false;
    palette_hover = hovered();
    return true;
}

void turn_palette_page(int pages)
{
    if (palette_shown && palette_terrains)
        terrain_page = terrain_page_turned(terrain_page, pages, terrain_count());
    else if (palette_shown)
        palette_page = palette_turned(palette_page, pages, loaded_palette_layout());
}

help_rows palette_pointer_help() { return {POINTER_USES, int(sizeof POINTER_USES / sizeof POINTER_USES[0])}; }
