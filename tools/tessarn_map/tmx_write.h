// The level as a Tiled XML map (.tmx): orthogonal, of the level's size,
// every tile layer in the encoding asked with its name and visibility,
// every object layer in its place among them, and one tileset whose first
// GID is FIRST_GID; the map's cells as exported_cell gives them.
#pragma once
#include <string>

#include "map/level.h"
#include "tools/tessarn_map/layer_data.h"
#include "tools/tessarn_map/tsx_write.h"

// False with the fault in error only when the packing fails.
bool level_to_tmx(const level &lv, const map_tileset &tileset, layer_encoding encoding, std::string &text,
                  std::string &error);
