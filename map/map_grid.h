// Editing operations on the grid that need no drawing: fill, block copy
// and the cell writes of a paste. Plain C++.
#pragma once
#include "map/editor_state.h"

void fill_map(int tile);
// Gives every cell of the block that lies in the map the low 16 bits of tile.
void fill_block(map_rect cells, int tile);
// Gives every cell that holds tile from the low 16 bits of tile to; returns
// how many changed.
int replace_tile(int from, int to);
// Takes the block into the clipboard: its extent, and the COPY_SIZE square
// from its top-left cell (or the whole block when larger), less the cells
// outside the map.
void copy_map_block(map_rect cells);
void paste_clip_at(int mx, int my);  // clipboard block with its top-left at map cell (mx, my)
