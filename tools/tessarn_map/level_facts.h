// What a level holds, counted as info tells it, export sizes its tileset
// and the messages list its layers.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "map/level.h"

// The highest tile number any cell or tile object shows; -1 when none does.
int highest_tile(const level &lv);

struct layer_facts {
    std::map<int, long long> tiles;  // cells by tile number, of the cells that are not empty
    long long empty = 0;             // empty cells
    long long flipped = 0;           // cells with a flip flag
};
layer_facts facts_of(const level &lv, int layer);

// " 1 "Ground", 2 "Fringe" (hidden)", as a message lists the tile layers.
std::string layer_list(const level &lv);
// "1 rectangle", "2 ellipses", ...
std::string shapes_text(long long count, object_shape shape);
