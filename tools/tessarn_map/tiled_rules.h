// Tiled's rules for a tessarn map, apart from any file format: a cell's
// GID is its tile number + the tileset's first GID, the top four bits of
// a GID flip or rotate the tile, GID 0 is an empty cell, and import reads
// the tile layer named "map", else the only one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/tessarn_map/tool_args.h"

constexpr int FIRST_GID = 1;                    // GID of tile 0 in the exported tileset
constexpr char LAYER_NAME[] = "map";            // the tile layer import looks for first
constexpr uint32_t GID_FLAG_BITS = 0xf0000000;  // Tiled's flip and rotation flags
constexpr uint32_t EMPTY_GID = 0;               // a cell without a tile
constexpr char ORTHOGONAL[] = "orthogonal";     // the one orientation a square editor draws as Tiled does

// The GID an exported cell holds.
inline uint32_t gid_of_tile(uint16_t tile) { return uint32_t(tile) + FIRST_GID; }

// The tile number of gid in a tileset starting at firstgid; false with
// the fault, after where (the cell's name), in error.
bool tile_of_gid(uint32_t gid, long long firstgid, const std::string &where, uint16_t &tile, std::string &error);

// Of the tile layers' names, the one named wanted (LAYER_NAME by default),
// else the only one. False with the fault in error, to follow the name of
// the list ("\"layers\" has 2 tile layers and none is named \"map\"").
bool pick_tile_layer(const std::vector<std::string> &names, size_t &index, std::string &error);
