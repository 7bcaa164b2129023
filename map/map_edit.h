// Editing steps at one map cell: paint and pick. Plain C++; the callers
// find the cell under the pointer and show its coordinates.
#pragma once
#include <vector>

#include "map/editor_state.h"

// Writes tile into cell c; false, changing nothing, for a cell outside the map.
bool paint_at(cell_pos c, int tile);
// Makes the tile of cell c the current tile; false, changing nothing, outside the map.
bool pick_at(cell_pos c);
// The cells of the straight line from a to b, both ends included, each
// step to a cell that shares an edge or a corner with the last.
std::vector<cell_pos> cells_on_line(cell_pos a, cell_pos b);
