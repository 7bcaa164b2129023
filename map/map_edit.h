// Editing steps at one map cell: paint and pick. Plain C++; the callers
// find the cell under the pointer and show its coordinates.
#pragma once
#include "map/editor_state.h"

// Writes tile into cell c; false, changing nothing, for a cell outside the map.
bool paint_at(cell_pos c, int tile);
// Makes the tile of cell c the current tile; false, changing nothing, outside the map.
bool pick_at(cell_pos c);
