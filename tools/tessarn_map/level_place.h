// A level's cells placed into a level of another size, as resize and
// import --size place them: the objects move with the cells.
#pragma once
#include "map/level.h"

// A level of width x height (level_size_allowed for from's layers) whose
// cell (at_x + x, at_y + y) is from's cell (x, y) wherever both lie in
// their levels; cells from does not cover are `fill` on the first layer
// and empty above. Each object moves by at_x, at_y cells in pixels of the
// level's cells; names, hidden flags and the cell size stay.
level placed_level(const level &from, int width, int height, int at_x, int at_y, cell_t fill);
