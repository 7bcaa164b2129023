// The editing operations at the pointer and on the selection: paint, pick,
// copy and paste. Called by the keyboard and mouse handlers.
#pragma once
#include "view/view_state.h"

cell_pos mouse_cell();  // map cell under the pointer, may lie outside the map
void paint_cell();
void pick_cell();
void copy_block();      // the selected block into the clipboard; nothing without a selection
// Pastes at the pointer; the paste key's mode then holds the passes until
// the key is up, so one press pastes once.
void paste_block();
