/*
 * Turns the pointer's position into a map cell and applies the edits to the current layer of the
 * current level. Painting ends in paint_brush_at, which uses one kind of brush for the cell; a
 * paste also starts a mode that lasts while its key is down.
 */
#include "input/pointer_edit.h"

#include <allegro.h>

#include "input/input_mode.h"
#include "input/pointer.h"
#include "input/press_latch.h"
#include "input/quit_request.h"
#include "map/open_level.h"
#include "map/map_edit.h"
#include "map/map_grid.h"
#include "map/terrain.h"
#include "view/readout.h"
#include "view/tile_terrains.h"

cell_pos mouse_cell() { return cell_at(pointer_x(), pointer_y()); }

void paint_brush_at(cell_pos c, cell_pos from)
{
    const listed_terrain *t = terrain_listed(brush_terrain);
    // The first kind of brush that applies wins: eraser, listed terrain, stamp, random set, then
    // the plain tile.
    if (brush_erases)
        paint_at(current_level(), current_layer, c, brush_cell());
    else if (t)
        paint_terrain_at(current_level(), current_layer, c, terrain_sets()[t->set], t->terrain);
    else if (stamp_brush()) {
        // A stamp that does not land at c leaves the cell as it is, with no fall back to the plain
        // tile.
        if (stamp_lands_at(from, c, brush_stamp))
            stamp_at(current_level(), current_layer, c, brush_stamp);
    } else if (random_brush())
        paint_at(current_level(), current_layer, c, tile_cell(pick_random_tile(brush_random, random_state)) | brush_flips);
    else
        paint_at(current_level(), current_layer, c, brush_cell());
}

void paint_cell() { paint_cell_of_stroke(mouse_cell(), false); }

void paint_cell_of_stroke(cell_pos from, bool again)
{
    const cell_pos c = mouse_cell();
    show_readout_cell(c);
    // A random brush would draw another tile on every pass while the pointer rests on one cell.
    if (!again || !random_brush())
        paint_brush_at(c, from);
}

void pick_cell()
{
    const cell_pos c = mouse_cell();
    show_readout_cell(c);
    pick_at(current_level(), current_layer, c);
}

void copy_block()
{
    map_rect cells;
    if (selected_cells(cells))
        copy_map_block(current_level(), current_layer, cells);
}

// A quit request ends the mode even with the key still down, so a held key cannot delay the end of
// the run.
static bool paste_key_held() { return key_down(KEY_V) && !quit_requested(); }

static const input_mode PASTE_KEY_HELD = {paste_key_held, mode_frame::hidden};

void paste_block()
{
    const cell_pos at = mouse_cell();
    paste_clip_at(current_level(), current_layer, at.x, at.y);
    begin_mode(PASTE_KEY_HELD);
}
