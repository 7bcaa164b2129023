// The map as CSV text: 100 lines of 100 tile numbers, one line per map
// row from the top, cells from left to right; the layout Tiled's CSV
// export writes for a tessarn map.
#pragma once
#include <string>

#include "tools/tessarn_map/tool_args.h"

std::string cells_to_csv(const map_cells_t &cells);
// Fills cells from CSV text; false with the line and number at fault in error.
bool csv_to_cells(const std::string &text, map_cells_t &cells, std::string &error);
