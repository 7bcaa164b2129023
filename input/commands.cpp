#include "input/commands.h"

#include <allegro.h>

#include "input/edit_keys.h"
#include "input/held_keys.h"
#include "input/input_mode.h"
#include "input/keys.h"
#include "input/palette_input.h"
#include "input/panel_drag.h"
#include "input/pointer.h"
#include "input/press_latch.h"
#include "view/view_state.h"

namespace {

using place = command_place;
using pace = command_pace;
constexpr modifier ANY = modifier::either, HELD = modifier::held, NOT = modifier::not_held;
constexpr int NO_KEY = 0;

// One edge per chord; T, Page Down and Page Up share theirs between the
// map and the palette, so that a press that opened or closed the palette
// never counts again on the other side.
press_edge paste_press, undo_press, redo_press, redo_shift_press, bucket_press, replace_press, block_press,
    save_press, page_down_press, page_up_press, palette_press, escape_press;

// Within a place and pace, rows are looked at in this order. Held rows
// have no edge; panel buttons have no key.
const command COMMANDS[] = {
    // The map, while held.
    {place::map, pace::while_held, KEY_0, ANY, ANY, nullptr, nullptr, zoom_near, nullptr, "0",
     "near zoom: 40-pixel cells"},
    {place::map, pace::while_held, KEY_1, ANY, ANY, nullptr, nullptr, zoom_far, nullptr, "1",
     "far zoom: 20-pixel cells"},
    {place::map, pace::while_held, KEY_UP, ANY, ANY, nullptr, nullptr, scroll_up, nullptr, "Up",
     "scroll the map one cell up"},
    {place::map, pace::while_held, KEY_DOWN, ANY, ANY, nullptr, nullptr, scroll_down, nullptr, "Down",
     "scroll the map one cell down"},
    {place::map, pace::while_held, KEY_LEFT, ANY, ANY, nullptr, nullptr, scroll_left, nullptr, "Left",
     "scroll the map one cell left"},
    {place::map, pace::while_held, KEY_RIGHT, ANY, ANY, nullptr, nullptr, scroll_right, nullptr, "Right",
     "scroll the map one cell right"},
    {place::map, pace::while_held, KEY_A, NOT, ANY, nullptr, nullptr, tile_key_up, nullptr, "A",
     "next tile, up to 51"},
    {place::map, pace::while_held, KEY_Z, NOT, ANY, nullptr, nullptr, tile_key_down, nullptr, "Z",
     "previous tile"},
    {place::map, pace::while_held, KEY_F, NOT, ANY, nullptr, nullptr, fill_key, nullptr, "F",
     "fill the whole map with the current tile"},
    {place::map, pace::while_held, KEY_C, ANY, ANY, nullptr, nullptr, copy_key, nullptr, "C or Ctrl+C",
     "copy the selected block"},
    // The map, once per press.
    {place::map, pace::once_per_press, KEY_V, ANY, ANY, nullptr, clipboard_full, paste_key, &paste_press,
     "V or Ctrl+V", "paste the copied block at the pointer"},
    {place::map, pace::once_per_press, KEY_Z, HELD, NOT, nullptr, nullptr, undo_key, &undo_press, "Ctrl+Z",
     "undo"},
    {place::map, pace::once_per_press, KEY_Y, HELD, ANY, nullptr, nullptr, redo_key, &redo_press, "Ctrl+Y",
     "redo"},
    {place::map, pace::once_per_press, KEY_Z, HELD, HELD, nullptr, nullptr, redo_key, &redo_shift_press,
     "Ctrl+Shift+Z", "redo"},
    {place::map, pace::once_per_press, KEY_B, ANY, NOT, nullptr, nullptr, bucket_key, &bucket_press, "B",
     "fill the area of one tile under the pointer with the current tile"},
    {place::map, pace::once_per_press, KEY_B, ANY, HELD, nullptr, nullptr, replace_tile_key, &replace_press,
     "Shift+B", "replace the tile under the pointer with the current tile everywhere"},
    {place::map, pace::once_per_press, KEY_R, NOT, ANY, nullptr, nullptr, fill_block_key, &block_press, "R",
     "fill the selected block with the current tile"},
    {place::map, pace::once_per_press, KEY_S, HELD, ANY, nullptr, nullptr, save_key, &save_press, "Ctrl+S",
     "save the map"},
    {place::map, pace::once_per_press, KEY_PGDN, ANY, ANY, nullptr, nullptr, next_tile_of_set, &page_down_press,
     "Page Down", "next tile of the loaded set"},
    {place::map, pace::once_per_press, KEY_PGUP, ANY, ANY, nullptr, nullptr, previous_tile_of_set, &page_up_press,
     "Page Up", "previous tile of the loaded set"},
    {place::map, pace::once_per_press, KEY_T, NOT, ANY, nullptr, nullptr, open_palette, &palette_press, "T",
     "open the tile palette"},
    // The open palette.
    {place::palette, pace::once_per_press, KEY_T, ANY, ANY, nullptr, nullptr, close_palette, &palette_press, "T",
     "close the palette, the tile unchanged"},
    {place::palette, pace::once_per_press, KEY_ESC, ANY, ANY, nullptr, nullptr, close_palette, &escape_press,
     "Escape", "close the palette, the tile unchanged"},
    {place::palette, pace::once_per_press, KEY_PGDN, ANY, ANY, nullptr, nullptr, next_palette_page,
     &page_down_press, "Page Down", "next page of tiles"},
    {place::palette, pace::once_per_press, KEY_PGUP, ANY, ANY, nullptr, nullptr, previous_palette_page,
     &page_up_press, "Page Up", "previous page of tiles"},
    // The tool panel's buttons, in the order they are tested.
    {place::panel, pace::once_per_press, NO_KEY, ANY, ANY, &PANEL_TILE_UP, nullptr, panel_tile_up, nullptr,
     "panel: arrow up", "next tile, up to 51"},
    {place::panel, pace::once_per_press, NO_KEY, ANY, ANY, &PANEL_TILE_DOWN, nullptr, panel_tile_down, nullptr,
     "panel: arrow down", "previous tile"},
    {place::panel, pace::once_per_press, NO_KEY, ANY, ANY, &PANEL_SAVE, nullptr, panel_save, nullptr,
     "panel: SAVE", "save the map"},
    {place::panel, pace::once_per_press, NO_KEY, ANY, ANY, &PANEL_LOAD, nullptr, panel_load, nullptr,
     "panel: LOAD", "load the saved map"},
    {place::panel, pace::once_per_press, NO_KEY, ANY, ANY, &PANEL_CLS, nullptr, panel_fill, nullptr,
     "panel: CLS", "fill the whole map with the current tile"},
    {place::panel, pace::once_per_press, NO_KEY, ANY, ANY, &PANEL_GRID, nullptr, panel_grid, nullptr,
     "panel: GRID", "show or hide the grid"},
};
constexpr int COMMAND_COUNT = sizeof COMMANDS / sizeof COMMANDS[0];

bool modifier_fits(modifier need, bool held)
{
    return need == modifier::either || (need == modifier::held) == held;
}

// A button's rectangle is relative to the panel's corner, borders included.
bool pointer_on_button(const art_rect &r)
{
    return panel_x + r.x1 <= pointer_x() && pointer_x() <= panel_x + r.x2 &&
           panel_y + r.y1 <= pointer_y() && pointer_y() <= panel_y + r.y2;
}

bool chord_down(const command &c)
{
    return key_down(c.key) && chord_matches(c, c.key, ctrl_held(), shift_held()) && (!c.when || c.when());
}

bool triggered(const command &c)
{
    if (c.button)
        return pointer_on_button(*c.button) && (!c.when || c.when());
    if (c.pace == pace::while_held)
        return chord_down(c);
    return pressed_now(chord_down(c), *c.edge);
}

bool in_run(const command &c, const command_run &run) { return c.place == run.place && c.pace == run.pace; }

}  // namespace

command_table all_commands() { return {COMMANDS, COMMAND_COUNT}; }

bool chord_matches(const command &c, int key, bool ctrl, bool shift)
{
    return !c.button && key == c.key && modifier_fits(c.ctrl, ctrl) && modifier_fits(c.shift, shift);
}

command_run start_commands(command_place where, command_pace how) { return {where, how, 0, false}; }

bool run_commands(command_run &run, void (*resume)())
{
    while (run.next_row < COMMAND_COUNT) {
        const command &c = COMMANDS[run.next_row++];
        if (!in_run(c, run))
            continue;
        if (triggered(c) && c.act())
            run.acted = true;
        if (resume && mode_holds()) {
            resume_after_mode(resume);
            return false;
        }
    }
    return true;
}

void note_keys_down(command_place where)
{
    for (const command &c : COMMANDS)
        if (c.place == where && c.edge)
            pressed_now(chord_down(c), *c.edge);
}
