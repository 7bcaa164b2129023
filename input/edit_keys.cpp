#include "input/edit_keys.h"

#include <allegro.h>

#include "input/held_keys.h"
#include "input/key_press.h"
#include "input/notice_wait.h"
#include "input/pointer_edit.h"
#include "map/open_level.h"
#include "map/bucket_fill.h"
#include "map/edit_history.h"
#include "map/map_grid.h"
#include "view/view_state.h"

static press_edge undo_keys;     // Ctrl+Z
static press_edge redo_keys;     // Ctrl+Y or Ctrl+Shift+Z
static press_edge bucket_key;    // B, alone or with Shift
static press_edge block_key;     // R
static press_edge save_keys;     // Ctrl+S

static void fill_selected_block()
{
    map_rect cells;
    if (selected_cells(cells))
        fill_block(current_level(), current_layer, cells, current_tile);
}

// The tile under the pointer, everywhere on the map; nothing off the map.
static void replace_tile_everywhere()
{
    level &lv = current_level();
    const cell_pos at = mouse_cell();
    if (cell_in_level(lv, at))
        replace_cells(lv, current_layer, level_cell(lv, current_layer, at), tile_cell(current_tile));
}

void handle_edit_keys()
{
    const bool ctrl = ctrl_held();
    const bool shift = shift_held();
    if (pressed_now(ctrl && key[KEY_Z] && !shift, undo_keys))
        undo_step(current_level());
    if (pressed_now(ctrl && (key[KEY_Y] || (key[KEY_Z] && shift)), redo_keys))
        redo_step(current_level());
    if (pressed_now(key[KEY_B], bucket_key)) {
        if (shift)
            replace_tile_everywhere();
        else
            bucket_fill(current_level(), current_layer, mouse_cell(), current_tile);
    }
    if (pressed_now(key[KEY_R] && !ctrl, block_key))
        fill_selected_block();
    if (pressed_now(ctrl && key[KEY_S], save_keys))
        save_map_with_notice();
}
