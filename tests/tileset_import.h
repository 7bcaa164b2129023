// A tile.dat made as a user makes one: a tileset picture, imported by
// tessarn-map tiles import.
#pragma once
#include <cstdint>
#include <vector>

// The datafile tessarn-map makes of a w x h RGBA picture; empty if it made none.
std::vector<uint8_t> tiles_imported_from(int w, int h, const std::vector<uint8_t> &rgba);
