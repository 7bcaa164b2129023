// Editing steps at one cell of a level's layer: paint and pick. Plain C++;
// the callers find the cell under the pointer and show its coordinates.
#pragma once
#include <vector>

#include "map/editor_state.h"
#include "map/level.h"

// Writes `cell` (a brush_cell(): a tile with its flips, or the empty cell)
// into cell c; false, changing nothing, for a cell outside the level.
bool paint_at(level &lv, int layer, cell_pos c, cell_t cell);
// Makes cell c the brush (take_brush_from); false, changing nothing, outside the level.
bool pick_at(const level &lv, int layer, cell_pos c);
// The cells of the straight line from a to b, both ends included, each
// step to a cell that shares an edge or a corner with the last.
std::vector<cell_pos> cells_on_line(cell_pos a, cell_pos b);
