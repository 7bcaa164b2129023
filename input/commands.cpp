/*
 * Keeps one table of key chords and panel buttons, and runs it. A run is started for one place and
 * one pace; run_commands walks the table, skips rows of other runs and calls the action of each
 * row that is triggered. The run remembers the next row, so a walk that stops because a mode holds
 * can be taken up again later. Edges kept outside the table tell a new press from a held key, and
 * note_keys_down brings them up to date without acting.
 */
#include "input/commands.h"

#include <allegro.h>

#include "input/brush_keys.h"
#include "input/edit_keys.h"
#include "input/help_keys.h"
#include "input/held_keys.h"
#include "input/input_mode.h"
#include "input/keys.h"
#include "input/layer_keys.h"
#include "input/level_chooser_input.h"
#include "input/level_form_input.h"
#include "input/object_input.h"
#include "input/palette_input.h"
#include "input/panel_drag.h"
#include "input/pointer.h"
#include "input/press_latch.h"
#include "input/view_toggles.h"
#include "view/view_state.h"

namespace {

using place = command_place;
using pace = command_pace;
// In the rows below, ANY takes the modifier up or down, HELD needs it down and NOT needs it up.
constexpr modifier ANY = modifier::either, HELD = modifier::held, NOT = modifier::not_held;
// Stands in the key column of a button's row; chord_matches refuses rows with a button before it
// compares keys.
constexpr int NO_KEY = 0;

// One edge per chord; T, Page Down and Page Up share theirs between the
// map and the palette, so that a press that opened or closed the palette
// never counts again on the other side.
press_edge paste_press, undo_press, redo_press, redo_shift_press, bucket_press, replace_press, block_press,
    save_press, page_down_press, page_up_press, t_press, escape_press, left_press, right_press, flip_across_press,
    flip_down_press, eraser_press, objects_press, layer_up_press, layer_down_press, hide_layer_press, add_layer_press,
    delete_layer_press, w_press, open_press, stamp_press, delete_object_press, name_object_press, pad_name_object_press,
    new_press, cell_line_press, radar_colours_press, help_press, chooser_up_press, chooser_down_press,
    chooser_page_up_press, chooser_page_down_press, chooser_home_press, chooser_end_press, chooser_enter_press,
    chooser_pad_enter_press, chooser_escape_press;

// The rows of each kind; the held keys need Shift either way.
constexpr command map_held(int key, modifier ctrl, bool (*act)(), const char *name, const char *line)
{
    // The edge is null because triggered returns for this pace before it would use one: the row
    // acts on every pass that finds the chord down.
    return {place::map, pace::while_held, key, ctrl, ANY, nullptr, nullptr, act, nullptr, name, line};
}

// Rows of this place need an edge each. If undo and Ctrl+Shift+Z shared one, the row whose chord
// is up would note a release on every pass, and the other would count as newly pressed again and
// again while held. The optional condition when is tested as part of the chord, so while it is
// false the edge is told that the chord is up.
constexpr command map_press(int key, modifier ctrl, modifier shift, bool (*act)(), press_edge &edge, const char *name,
                            const char *line, bool (*when)() = nullptr)
{
    return {place::map, pace::once_per_press, key, ctrl, shift, nullptr, when, act, &edge, name, line};
}

// Modifiers are ignored here: Ctrl+T closes the palette just as T does, although the map's row for
// T refuses Ctrl.
constexpr command palette_press(int key, bool (*act)(), press_edge &edge, const char *name, const char *line)
{
    return {place::palette, pace::once_per_press, key, ANY, ANY, nullptr, nullptr, act, &edge, name, line};
}

constexpr command chooser_press(int key, bool (*act)(), press_edge &edge, const char *name, const char *line)
{
    return {place::chooser, pace::once_per_press, key, ANY, ANY, nullptr, nullptr, act, &edge, name, line};
}

// The row keeps the address of area, which therefore has to be a lasting object and not a
// temporary. The null edge is never followed, since triggered and note_keys_down both deal with
// rows lacking one before they would reach it.
constexpr command panel_button(const art_rect &area, bool (*act)(), const char *name, const char *line)
{
    return {place::panel, pace::once_per_press, NO_KEY, ANY, ANY, &area, nullptr, act, nullptr, name, line};
}

// Within a place and pace, rows are looked at in this order.
const command COMMANDS[] = {
    map_held(KEY_0, ANY, zoom_near, "0", "near zoom: 40-pixel cells"),
    map_held(KEY_1, ANY, zoom_far, "1", "far zoom: 20-pixel cells"),
    map_held(KEY_UP, ANY, scroll_up, "Up", "scroll the map one cell up"),
    map_held(KEY_DOWN, ANY, scroll_down, "Down", "scroll the map one cell down"),
    map_held(KEY_LEFT, ANY, scroll_left, "Left", "scroll the map one cell left"),
    map_held(KEY_RIGHT, ANY, scroll_right, "Right", "scroll the map one cell right"),
    map_held(KEY_A, NOT, tile_key_up, "A", "next tile, up to 51"),
    map_held(KEY_Z, NOT, tile_key_down, "Z", "previous tile"),
    map_held(KEY_F, NOT, fill_key, "F", "fill the whole map with the current tile"),
    map_held(KEY_C, ANY, copy_key, "C or Ctrl+C", "copy the selected block"),

    map_press(KEY_V, ANY, ANY, paste_key, paste_press, "V or Ctrl+V", "paste the copied block at the pointer",
              clipboard_full),
    map_press(KEY_Z, HELD, NOT, undo_key, undo_press, "Ctrl+Z", "undo"),
    map_press(KEY_Y, HELD, ANY, redo_key, redo_press, "Ctrl+Y", "redo"),
    map_press(KEY_Z, HELD, HELD, redo_key, redo_shift_press, "Ctrl+Shift+Z", "redo"),
    map_press(KEY_B, ANY, NOT, bucket_key, bucket_press, "B",
              "fill the area of one tile under the pointer with the current tile"),
    map_press(KEY_B, ANY, HELD, replace_tile_key, replace_press, "Shift+B",
              "replace the tile under the pointer with the current tile everywhere"),
    map_press(KEY_R, NOT, ANY, fill_block_key, block_press, "R", "fill the selected block with the current tile"),
    map_press(KEY_S, HELD, ANY, save_key, save_press, "Ctrl+S", "save the map"),
    map_press(KEY_PGDN, ANY, ANY, next_tile_of_set, page_down_press, "Page Down", "next tile of the loaded set"),
    map_press(KEY_PGUP, ANY, ANY, previous_tile_of_set, page_up_press, "Page Up", "previous tile of the loaded set"),
    map_press(KEY_T, NOT, ANY, open_palette, t_press, "T", "open the tile palette"),
    map_press(KEY_X, NOT, ANY, flip_brush_across, flip_across_press, "X",
              "flip the brush left to right, or back; a stamp as a whole"),
    map_press(KEY_Y, NOT, ANY, flip_brush_down, flip_down_press, "Y",
              "flip the brush top to bottom, or back; a stamp as a whole"),
    map_press(KEY_E, NOT, ANY, eraser_key, eraser_press, "E",
              "the brush erases (paints empty cells) until a tile is chosen; again: the tile in hand"),
    map_press(KEY_P, NOT, ANY, stamp_from_block_key, stamp_press, "P",
              "the copied block becomes the brush, a stamp laid at the pointer; a tile chosen ends it", clipboard_full),
    map_press(KEY_L, NOT, NOT, layer_up_key, layer_up_press, "L", "the next layer up becomes the current one"),
    map_press(KEY_L, NOT, HELD, layer_down_key, layer_down_press, "Shift+L",
              "the next layer down becomes the current one"),
    map_press(KEY_H, NOT, ANY, hide_layer_key, hide_layer_press, "H", "hide or show the current layer"),
    map_press(KEY_L, HELD, NOT, add_layer_key, add_layer_press, "Ctrl+L",
              "add an empty layer above the current one, which becomes the current one"),
    map_press(KEY_L, HELD, HELD, delete_layer_key, delete_layer_press, "Ctrl+Shift+L",
              "delete the current layer (the last one stays)"),
    map_press(KEY_O, NOT, ANY, objects_key, objects_press, "O", "show or hide the objects' outlines"),
    map_press(KEY_DEL, ANY, ANY, delete_object_key, delete_object_press, "Delete",
              "with the objects shown: remove the object under the pointer", objects_on_map),
    map_press(KEY_ENTER, ANY, ANY, name_object_key, name_object_press, "Enter",
              "with the objects shown: the name and type of the object under the pointer", objects_on_map),
    map_press(KEY_ENTER_PAD, ANY, ANY, name_object_key, pad_name_object_press, "keypad Enter",
              "with the objects shown: the name and type of the object under the pointer", objects_on_map),
    map_press(KEY_O, HELD, ANY, open_level_chooser, open_press, "Ctrl+O",
              "open another level of this folder; the one open keeps its unsaved changes"),
    map_press(KEY_N, HELD, ANY, open_level_form, new_press, "Ctrl+N", "make a new level: its name and size"),
    map_press(KEY_I, NOT, ANY, cell_line_key, cell_line_press, "I",
              "show or hide the line of the cell under the pointer: its tile, layer and flips"),
    map_press(KEY_M, NOT, ANY, radar_colours_key, radar_colours_press, "M",
              "the radar in the tiles' colours, or in their numbers again"),
    map_press(KEY_F1, ANY, ANY, open_help, help_press, "F1", "this help; any key closes it"),

    palette_press(KEY_T, close_palette, t_press, "T", "close the palette, the tile unchanged"),
    palette_press(KEY_ESC, close_palette, escape_press, "Escape", "close the palette, the tile unchanged"),
    palette_press(KEY_PGDN, next_palette_page, page_down_press, "Page Down", "next page of tiles"),
    palette_press(KEY_PGUP, previous_palette_page, page_up_press, "Page Up", "previous page of tiles"),
    palette_press(KEY_LEFT, palette_column_left, left_press, "Left", "one column left, on a sheet wider than the palette"),
    palette_press(KEY_RIGHT, palette_column_right, right_press, "Right", "one column right, on a sheet wider than the palette"),
    palette_press(KEY_W, toggle_palette_terrains, w_press, "W",
                  "the tile set's terrains instead of its tiles, or the tiles again; a click on one paints with it"),

    chooser_press(KEY_UP, chooser_up, chooser_up_press, "Up", "the level above"),
    chooser_press(KEY_DOWN, chooser_down, chooser_down_press, "Down", "the level below"),
    chooser_press(KEY_PGUP, chooser_page_up, chooser_page_up_press, "Page Up", "a screen of levels up"),
    chooser_press(KEY_PGDN, chooser_page_down, chooser_page_down_press, "Page Down", "a screen of levels down"),
    chooser_press(KEY_HOME, chooser_first_level, chooser_home_press, "Home", "the first level"),
    chooser_press(KEY_END, chooser_last_level, chooser_end_press, "End", "the last level"),
    chooser_press(KEY_ENTER, chooser_open, chooser_enter_press, "Enter", "open the level picked out (or click it)"),
    chooser_press(KEY_ENTER_PAD, chooser_open, chooser_pad_enter_press, "keypad Enter", "open the level picked out"),
    chooser_press(KEY_ESC, chooser_close, chooser_escape_press, "Escape", "close the chooser, the level unchanged"),

    // In the order the buttons are tested.
    panel_button(PANEL_TILE_UP, panel_tile_up, "panel: arrow up", "next tile, up to 51"),
    panel_button(PANEL_TILE_DOWN, panel_tile_down, "panel: arrow down", "previous tile"),
    panel_button(PANEL_SAVE, panel_save, "panel: SAVE", "save the map"),
    panel_button(PANEL_LOAD, panel_load, "panel: LOAD", "load the saved map"),
    panel_button(PANEL_CLS, panel_fill, "panel: CLS", "fill the whole map with the current tile"),
    panel_button(PANEL_GRID, panel_grid, "panel: GRID", "show or hide the grid"),
};
constexpr int COMMAND_COUNT = sizeof COMMANDS / sizeof COMMANDS[0];

// Comparing two truths covers both strict cases: a need of held with the modifier down is true ==
// true, and a need of not_held with it up is false == false; both fit.
bool modifier_fits(modifier need, bool held)
{
    return need == modifier::either || (need == modifier::held) == held;
}

// A button's rectangle is relative to the panel's corner, borders included.
bool pointer_on_button(const art_rect &r)
{
    // Both edges belong to the button: with the panel at 100, x1 of 10 and x2 of 20 take in
    // pointer positions 110 to 120, which is eleven pixels.
    return panel_x + r.x1 <= pointer_x() && pointer_x() <= panel_x + r.x2 &&
           panel_y + r.y1 <= pointer_y() && pointer_y() <= panel_y + r.y2;
}

// The row's own key is passed for comparison, so in chord_matches only the modifiers decide. The
// condition when is asked last, once the chord is known to be down. Rows with a button are kept
// out by the callers.
bool chord_down(const command &c)
{
    return key_down(c.key) && chord_matches(c, c.key, ctrl_held(), shift_held()) && (!c.when || c.when());
}

bool triggered(const command &c)
{
    // Only the pointer's position is tested, not the mouse buttons, so a run of the panel is to be
    // started for a click and not on every pass.
    if (c.button)
        return pointer_on_button(*c.button) && (!c.when || c.when());
    if (c.pace == pace::while_held)
        return chord_down(c);
    // Called with the chord up as well, because the edge has to see the release. Skipping the call
    // then would leave the edge at down, and the next press would not count.
    return pressed_now(chord_down(c), *c.edge);
}

bool in_run(const command &c, const command_run &run) { return c.place == run.place && c.pace == run.pace; }

}  // namespace

command_table all_commands() { return {COMMANDS, COMMAND_COUNT}; }

// Judges the states it is given and reads no keyboard; the condition when is left to the caller. Z
// with Ctrl and Shift fits the redo row, which needs both, but not the undo row, which needs Shift
// up, so one press cannot do both.
bool chord_matches(const command &c, int key, bool ctrl, bool shift)
{
    return !c.button && key == c.key && modifier_fits(c.ctrl, ctrl) && modifier_fits(c.shift, shift);
}

// Begins at the first row with nothing done yet. The caller keeps the run, since after an early
// stop the same one has to be passed in again.
command_run start_commands(command_place where, command_pace how) { return {where, how, 0, false}; }

// True once the end of the table is reached, false when a mode stopped the walk. Whether anything
// was done is in run.acted, which adds up over the resumed calls.
bool run_commands(command_run &run, void (*resume)())
{
    while (run.next_row < COMMAND_COUNT) {
        // The row number moves on before the action is called, so a resumed run goes on with the
        // row after the one that stopped it and does not act on that one twice.
        const command &c = COMMANDS[run.next_row++];
        if (!in_run(c, run))
            continue;
        // The walk does not end at the first action: later rows are still tested, which keeps
        // their edges current, and several may act in one pass. An action that returns false
        // leaves run.acted as it was.
        if (triggered(c) && c.act())
            run.acted = true;
        // Stopping here keeps the remaining rows from acting while the mode holds. With a null
        // resume the walk goes on to the end regardless. If the last row of the table stops it,
        // the resumed call finds no row left and returns true at once.
        if (resume && mode_holds()) {
            resume_after_mode(resume);
            return false;
        }
    }
    return true;
}

// The result of pressed_now is dropped on purpose: the call is made for what it records, so that a
// key already down in this place does not count as a press on the next run. Rows for held keys
// have no edge and are passed over, so they still act if their key stays down. Where an edge is
// shared, as for T, noting it for the palette changes it for the map too.
void note_keys_down(command_place where)
{
    for (const command &c : COMMANDS)
        if (c.place == where && c.edge)
            pressed_now(chord_down(c), *c.edge);
}
