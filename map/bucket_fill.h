// The bucket fill: one area of like cells of a layer takes a new tile. Plain C++.
#pragma once
#include "map/level.h"

// Gives `to` (a brush_cell(), editor_state.h) to the cell start and to
// every cell joined to it through edge neighbours holding start's cell;
// corners do not join. Returns the cells changed: 0 for a cell outside the
// level or when the cell already holds `to`.
int bucket_fill(level &lv, int layer, cell_pos start, cell_t to);
