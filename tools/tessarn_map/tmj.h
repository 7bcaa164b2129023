// The map as a Tiled JSON map: orthogonal, 100 x 100 cells of the
// tileset's tile size, one tile layer "map" and one tileset whose first GID
// is 1, so a cell's GID is its tile number + 1 and no cell is empty.
#pragma once
#include <string>

#include "tools/tessarn_map/tiled_rules.h"
#include "tools/tessarn_map/tsx_write.h"

std::string cells_to_tmj(const map_cells_t &cells, const map_tileset &tileset);
// The tile layer of a Tiled JSON map (the one named layer, if given) with
// its tilesets; false with the field at fault in error.
bool tmj_to_map(const std::string &text, const std::string &layer, tiled_map &map, std::string &error);
// Fills cells from a Tiled JSON map as import does without options.
bool tmj_to_cells(const std::string &text, map_cells_t &cells, std::string &error);
