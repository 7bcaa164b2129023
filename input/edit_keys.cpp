#include "input/edit_keys.h"

#include "input/notice_wait.h"
#include "input/pointer_edit.h"
#include "map/bucket_fill.h"
#include "map/edit_history.h"
#include "map/map_grid.h"
#include "view/view_state.h"

bool undo_key() { return undo_step(); }

bool redo_key() { return redo_step(); }

bool bucket_key()
{
    bucket_fill(mouse_cell(), current_tile);
    return true;
}

bool replace_tile_key()
{
    const cell_pos at = mouse_cell();
    if (!cell_in_map(at))
        return false;
    replace_tile(map_cells[cell_index(at.x, at.y)], current_tile);
    return true;
}

bool fill_block_key()
{
    map_rect cells;
    if (!selected_cells(cells))
        return false;
    fill_block(cells, current_tile);
    return true;
}

bool save_key()
{
    save_map_with_notice();
    return true;
}
