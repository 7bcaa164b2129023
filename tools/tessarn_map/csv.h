// The map as CSV text: 100 lines of 100 tile numbers, one line per map
// row from the top, cells from left to right; the layout Tiled's CSV
// export writes for a tessarn map.
#pragma once
#include <string>

#include "tools/tessarn_map/tiled_rules.h"

std::string cells_to_csv(const map_cells_t &cells);
// CSV text as a one-layer map of any size whose cells are tile numbers
// (GIDs of a tileset at FIRST_GID), as export and Tiled's CSV export write
// it; layer must be "". False with the line and number at fault in error.
bool csv_to_map(const std::string &text, const std::string &layer, tiled_map &map, std::string &error);
// Fills cells from CSV text as import does without options.
bool csv_to_cells(const std::string &text, map_cells_t &cells, std::string &error);
