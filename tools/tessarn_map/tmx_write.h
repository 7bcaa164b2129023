// The map as a Tiled XML map (.tmx): orthogonal, 100 x 100 cells of 40 x
// 40 pixels, one tile layer "map" in the encoding asked, and one embedded
// tileset whose first GID is FIRST_GID, its image the atlas.
#pragma once
#include <string>

#include "tools/tessarn_map/atlas.h"
#include "tools/tessarn_map/layer_data.h"
#include "tools/tessarn_map/tool_args.h"

// False with the fault in error only when the packing fails.
bool cells_to_tmx(const map_cells_t &cells, const atlas_info &atlas, layer_encoding encoding, std::string &text,
                  std::string &error);
