// tessarn-map render: the whole map as one PNG picture.
#pragma once
#include <string>
#include <vector>

#include "tools/tessarn_map/tool_args.h"

extern const char RENDER_HELP[];
int run_render(const std::vector<std::string> &args);

// Writes the map as a PNG at px pixels per cell: 1 is the radar's colours
// (the tile number as a 5-6-5 pixel), 20 and 40 use the loaded tile images.
// Packed small (by palette where the colours allow) unless fast.
bool write_map_png(const map_cells_t &cells, int px, bool fast, const std::string &path, std::string &error);
