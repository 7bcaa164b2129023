// Editing operations on one layer of a level that need no drawing: fill,
// block fill, replace, block copy and the cell writes of a paste. Plain C++.
#pragma once
#include "map/editor_state.h"
#include "map/level.h"

// The fills write `cell`, a brush_cell() (editor_state.h): a tile number's
// low 16 bits with its flips, or the empty cell.
// Gives every cell of the layer the cell.
void fill_map(level &lv, int layer, cell_t cell);
// Gives every cell of the block that lies in the level the cell.
void fill_block(level &lv, int layer, map_rect cells, cell_t cell);
// Gives every cell of the layer that holds cell `from` the cell `to`; returns how many changed.
int replace_cells(level &lv, int layer, cell_t from, cell_t to);
// Takes the block into the clipboard: its extent, and the COPY_SIZE square
// from its top-left cell (or the whole block when larger), less the cells
// outside the level.
void copy_map_block(const level &lv, int layer, map_rect cells);
// The clipboard's block with its top-left at cell (mx, my); cells past the level are skipped.
void paste_clip_at(level &lv, int layer, int mx, int my);
