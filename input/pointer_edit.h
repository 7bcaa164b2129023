// The editing operations at the pointer: paint, pick and paste. Called by
// the keyboard and mouse handlers.
#pragma once
#include "map/editor_state.h"

cell_pos mouse_cell();  // map cell under the pointer, may lie outside the map
void paint_cell();
void pick_cell();
void paste_block();     // returns once the paste key is up
