// The level as a Tiled JSON map and back: orthogonal, of the level's size,
// every tile layer with its name and visibility, every object layer in its
// place among them, and one tileset whose first GID is 1, so a cell's GID
// is its tile number + 1 with its flips, and an empty cell's 0; the map's
// cells as exported_cell gives them.
#pragma once
#include <string>

#include "tools/tessarn_map/tiled_rules.h"
#include "tools/tessarn_map/tsx_write.h"

std::string level_to_tmj(const level &lv, const map_tileset &tileset);
// Every tile layer of a Tiled JSON map (or the one named layer, if given),
// its object layers and tilesets; false with the field at fault in error.
bool tmj_to_map(const std::string &text, const std::string &layer, tiled_map &map, std::string &error);
// The level a Tiled JSON map makes as import makes it without options.
bool tmj_to_level(const std::string &text, level &lv, std::string &error);
