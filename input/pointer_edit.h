// The editing operations at the pointer and on the selection: paint, pick,
// copy and paste. Called by the keyboard and mouse handlers.
#pragma once
#include "view/view_state.h"

cell_pos mouse_cell();  // map cell under the pointer, may lie outside the map
// The brush at cell c of the current layer: the tile in hand, or the
// terrain in hand with the cells around c; nothing outside the level.
void paint_brush_at(cell_pos c);
void paint_cell();
void pick_cell();
void copy_block();      // the selected block into the clipboard; nothing without a selection
// Pastes at the pointer; the paste key's mode then holds the passes until
// the key is up, so one press pastes once.
void paste_block();
