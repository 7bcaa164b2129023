// The editing operations at the pointer and on the selection: paint, pick,
// copy and paste. Called by the keyboard and mouse handlers.
#pragma once
#include "view/view_state.h"

cell_pos mouse_cell();  // map cell under the pointer, may lie outside the map
// The brush at cell c of the current layer, in a stroke that began at
// cell `from`: the tile in hand, a tile of the random set, the terrain in
// hand with the cells around c, or the stamp with its top-left cell at c
// where a stamp lands in the stroke (map/brush_stamp.h); nothing outside the level.
void paint_brush_at(cell_pos c, cell_pos from);
void paint_cell();  // at the pointer, a stroke of its own
// At the pointer in a stroke that began at `from`; again says the pointer
// is where the last pass painted, which keeps the random tile it was given.
void paint_cell_of_stroke(cell_pos from, bool again);
void pick_cell();
void copy_block();      // the selected block into the clipboard; nothing without a selection
// Pastes at the pointer; the paste key's mode then holds the passes until
// the key is up, so one press pastes once.
void paste_block();
