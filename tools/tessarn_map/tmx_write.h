// The map as a Tiled XML map (.tmx): orthogonal, 100 x 100 cells of the
// tileset's tile size, one tile layer "map" in the encoding asked, and one
// tileset whose first GID is FIRST_GID.
#pragma once
#include <string>

#include "tools/tessarn_map/layer_data.h"
#include "tools/tessarn_map/tool_args.h"
#include "tools/tessarn_map/tsx_write.h"

// False with the fault in error only when the packing fails.
bool cells_to_tmx(const map_cells_t &cells, const map_tileset &tileset, layer_encoding encoding, std::string &text,
                  std::string &error);
