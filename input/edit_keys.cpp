/*
 * Each action reads the open level, the current layer, the pointer's cell or the brush at the
 * moment it runs and hands them to the map's editing functions, so nothing is kept here between
 * presses.
 */
#include "input/edit_keys.h"

#include "input/notice_wait.h"
#include "input/pointer_edit.h"
#include "map/open_level.h"
#include "map/bucket_fill.h"
#include "map/edit_history.h"
#include "map/map_grid.h"
#include "view/view_state.h"

bool undo_key() { return undo_step(current_level()); }

bool redo_key() { return redo_step(current_level()); }

bool bucket_key()
{
    bucket_fill(current_level(), current_layer, mouse_cell(), brush_cell());
    return true;
}

bool replace_tile_key()
{
    level &lv = current_level();
    const cell_pos at = mouse_cell();
    // Off the map there is no tile to look up, so this comes before level_cell.
    if (!cell_in_level(lv, at))
        return false;
    replace_cells(lv, current_layer, level_cell(lv, current_layer, at), brush_cell());
    return true;
}

bool fill_block_key()
{
    map_rect cells;
    if (!selected_cells(cells))
        return false;
    fill_block(current_level(), current_layer, cells, brush_cell());
    return true;
}

bool save_key()
{
    save_map_with_notice();
    return true;
}
