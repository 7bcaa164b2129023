#include "input/edit_keys.h"

#include <allegro.h>

#include "input/held_keys.h"
#include "input/key_press.h"
#include "input/pointer_edit.h"
#include "map/bucket_fill.h"
#include "map/edit_history.h"

static press_edge undo_keys;    // Ctrl+Z
static press_edge redo_keys;    // Ctrl+Y or Ctrl+Shift+Z
static press_edge bucket_key;   // B

void handle_edit_keys()
{
    const bool ctrl = ctrl_held();
    const bool shift = shift_held();
    if (pressed_now(ctrl && key[KEY_Z] && !shift, undo_keys))
        undo_step();
    if (pressed_now(ctrl && (key[KEY_Y] || (key[KEY_Z] && shift)), redo_keys))
        redo_step();
    if (pressed_now(key[KEY_B], bucket_key))
        bucket_fill(mouse_cell(), current_tile);
}
