#include "input/edit_keys.h"

#include <allegro.h>

#include "input/held_keys.h"
#include "input/pointer_edit.h"
#include "map/bucket_fill.h"
#include "map/edit_history.h"

static bool undo_was_down = false;    // the undo keys were down at the last pass
static bool redo_was_down = false;    // either redo chord was down at the last pass
static bool bucket_was_down = false;  // B was down at the last pass

// True only in the pass that finds the keys down after one that did not.
static bool pressed_now(bool down, bool &was_down)
{
    const bool fresh = down && !was_down;
    was_down = down;
    return fresh;
}

void handle_edit_keys()
{
    const bool ctrl = ctrl_held();
    const bool shift = shift_held();
    if (pressed_now(ctrl && key[KEY_Z] && !shift, undo_was_down))
        undo_step();
    if (pressed_now(ctrl && (key[KEY_Y] || (key[KEY_Z] && shift)), redo_was_down))
        redo_step();
    if (pressed_now(key[KEY_B], bucket_was_down))
        bucket_fill(mouse_cell(), current_tile);
}
