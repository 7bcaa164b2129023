// A tile.dat made as a user makes one: a tileset picture, imported by
// tessarn-map tiles import.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The datafile tessarn-map makes of a w x h RGBA picture; empty if it made none.
std::vector<uint8_t> tiles_imported_from(int w, int h, const std::vector<uint8_t> &rgba);
// The datafile it makes of the tileset picture or Tiled tileset `name` that
// lay_down writes (with its picture) into the folder it is given; empty if
// either made none.
std::vector<uint8_t> tileset_imported(const std::function<bool(const std::string &dir)> &lay_down, const std::string &name);
