// Reading a Tiled XML map (.tmx): its tilesets, its tile layers in any
// layer encoding Tiled writes, fixed-size or infinite, and its object
// layers. No entity is ever expanded and no DTD or outside file is ever
// read: a document that declares entities is refused.
#pragma once
#include <string>

#include "tools/tessarn_map/tiled_rules.h"

// Every tile layer (or the one named layer, if given), the object layers
// and the tilesets; false with the element at fault in error.
bool tmx_to_map(const std::string &text, const std::string &layer, tiled_map &map, std::string &error);
// The level a .tmx map makes as import makes it without options.
bool tmx_to_level(const std::string &text, level &lv, std::string &error);
