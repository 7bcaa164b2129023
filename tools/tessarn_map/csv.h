// A level's layer as CSV text: one line per row from the top, cells from
// left to right, as Tiled's CSV export writes a layer: the tile number,
// -1 for an empty cell, the flip flags in the top bits of a signed number.
#pragma once
#include <string>

#include "tools/tessarn_map/tiled_rules.h"

std::string layer_to_csv(const level &lv, int layer);
// CSV text as a one-layer map of any size whose cells are tile numbers
// (GIDs of a tileset at FIRST_GID), as export and Tiled's CSV export write
// it; layer must be "". False with the line and number at fault in error.
bool csv_to_map(const std::string &text, const std::string &layer, tiled_map &map, std::string &error);
// The level CSV text makes as import makes it without options.
bool csv_to_level(const std::string &text, level &lv, std::string &error);
