// Painting with a terrain: a Tiled terrain set (a Wang set) as plain data,
// and the step that gives a cell's corners (and edges) one terrain, its
// eight neighbours the places they share with it, and each of the nine the
// tile of the set that matches its places best. A cell's terrain is read
// from its tile alone, through its flips, so a level painted by hand
// paints on as well. Plain C++.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "map/level.h"

// A Wang id's places, in Tiled's order, and their number.
enum wang_place { W_TOP, W_TOP_RIGHT, W_RIGHT, W_BOTTOM_RIGHT, W_BOTTOM, W_BOTTOM_LEFT, W_LEFT, W_TOP_LEFT, W_PLACES };
// The terrain at each place, 1 for the set's first; 0 for none, or for a
// place painting need not match.
using terrain_id = std::array<uint8_t, W_PLACES>;

// Which places a set's tiles tell: the corners, the edges, or both.
enum class terrain_kind : uint8_t { corner, edge, mixed };

struct terrain_tile {
    int tile;                // its number in the tile set
    terrain_id id;           // the terrain at each place
    double probability = 1;  // the tile's own, 0 or more
};

struct terrain_set {
    terrain_kind kind = terrain_kind::corner;
    std::vector<double> terrain_probability;  // of terrain k at [k - 1], 0 or more
    std::vector<terrain_tile> tiles;          // in rising tile number, each tile once
    // For each way the tiles tell their places, the tile chosen among those
    // that tell it so (the likeliest, then the lowest number), in the order
    // of the places told: what painting looks through, so a set of many
    // variants costs no more than its ways, and an exact match is found by halving.
    std::vector<terrain_tile> choices;
};

// The set of those tiles, in rising number, with its choices made.
terrain_set terrain_set_of(terrain_kind kind, std::vector<double> terrain_probability, std::vector<terrain_tile> tiles);
// Whether the set's kind tells place p.
bool place_told(terrain_kind kind, int place);
// The set's tile for the places wanted, by Tiled's rules: the tile that
// matches the most places told and wanted (every one of them, when a tile
// does), then the more probable (its own probability times its terrains'),
// then the lower number. -1 for a set without tiles, and when no tile shows
// any of the terrains wanted where it is wanted.
int best_terrain_tile(const terrain_set &set, const terrain_id &wanted);
// The places a cell's tile shows, its flips applied; false, with all 0,
// for a tile outside the set and for the empty cell.
bool cell_terrain(const terrain_set &set, cell_t cell, terrain_id &id);
// Gives every place of cell c the terrain (1 for the set's first) and each
// of its eight neighbours that holds a tile of the set the places they
// share with it, then each of the nine whose places changed the best tile
// for them; a neighbour outside the set stays as it is. Returns the cells
// changed, 0 for a cell outside the level.
int paint_terrain_at(level &lv, int layer, cell_pos c, const terrain_set &set, int terrain);
