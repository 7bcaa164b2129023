// The bucket fill: one area of like cells takes a new tile. Plain C++.
#pragma once
#include "map/editor_state.h"

// Gives the low 16 bits of tile to the cell start and to every cell
// joined to it through edge neighbours holding start's tile; corners do
// not join. Returns the cells changed: 0 for a cell outside the map or
// when the cell already holds the tile.
int bucket_fill(cell_pos start, int tile);
