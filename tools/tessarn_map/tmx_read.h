// Reading a Tiled XML map (.tmx): its tilesets and the tile layer import
// takes, in any layer encoding Tiled writes, fixed-size or infinite. No
// entity is ever expanded and no DTD or outside file is ever read: a
// document that declares entities is refused.
#pragma once
#include <string>

#include "tools/tessarn_map/tiled_rules.h"

// The tile layer (the one named layer, if given) with its tilesets; false
// with the element at fault in error.
bool tmx_to_map(const std::string &text, const std::string &layer, tiled_map &map, std::string &error);
// Fills cells from a .tmx map as import does without options.
bool tmx_to_cells(const std::string &text, map_cells_t &cells, std::string &error);
