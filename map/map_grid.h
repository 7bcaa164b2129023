// Editing operations on one layer of a level that need no drawing: fill,
// block fill, replace, block copy and the cell writes of a paste. Plain C++.
#pragma once
#include "map/editor_state.h"
#include "map/level.h"

// Gives every cell of the layer the low 16 bits of tile.
void fill_map(level &lv, int layer, int tile);
// Gives every cell of the block that lies in the level the low 16 bits of tile.
void fill_block(level &lv, int layer, map_rect cells, int tile);
// Gives every cell of the layer that holds cell `from` the cell `to`; returns how many changed.
int replace_cells(level &lv, int layer, cell_t from, cell_t to);
// Takes the block into the clipboard: its extent, and the COPY_SIZE square
// from its top-left cell (or the whole block when larger), less the cells
// outside the level.
void copy_map_block(const level &lv, int layer, map_rect cells);
// The clipboard's block with its top-left at cell (mx, my); cells past the level are skipped.
void paste_clip_at(level &lv, int layer, int mx, int my);
