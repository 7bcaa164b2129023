// tessarn-map render: the whole level as one PNG picture.
#pragma once
#include <string>
#include <vector>

#include "map/level.h"
#include "tools/tessarn_map/tool_args.h"

extern const char RENDER_HELP[];
int run_render(const std::vector<std::string> &args);

// Writes the level as a PNG at px pixels per cell, 1 to TILE_IMAGE_PX, as
// level_picture.h draws it: 1 is the radar's colours, any other the loaded
// tile images, shrunk as the editor's far zoom shrinks them. Packed small
// (by palette where the colours allow) unless fast.
bool write_level_png(const level &lv, int px, bool fast, const std::string &path, std::string &error);
