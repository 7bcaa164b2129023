// tessarn-map render: the whole map as one PNG picture.
#pragma once
#include <string>
#include <vector>

#include "tools/tessarn_map/tool_args.h"

extern const char RENDER_HELP[];
int run_render(const std::vector<std::string> &args);

// Writes the map as a PNG at px pixels per cell, 1 to TILE_IMAGE_PX: 1 is
// the radar's colours (the tile number as a 5-6-5 pixel), any other the
// loaded tile images, shrunk as the editor's far zoom shrinks them.
// Packed small (by palette where the colours allow) unless fast.
bool write_map_png(const map_cells_t &cells, int px, bool fast, const std::string &path, std::string &error);
