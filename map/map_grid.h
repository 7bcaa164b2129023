// Editing operations on the grid that need no drawing: fill, block copy
// and the cell writes of a paste. Plain C++.
#pragma once
#include "map/editor_state.h"

void fill_map(int tile);
// Takes the block into the clipboard: its extent, and the COPY_SIZE square
// from its top-left cell (or the whole block when larger), less the cells
// outside the map.
void copy_map_block(map_rect cells);
void paste_clip_at(int mx, int my);  // clipboard block with its top-left at map cell (mx, my)
