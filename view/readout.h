// The coordinate readout of the cell being painted or picked, printed into
// the frame being composed.
#pragma once
#include "map/editor_state.h"

// Also for a cell past the map's edge, so the user sees why nothing changed there.
void print_readout(cell_pos c);
