// The terrains of the tile set drawn with, as the palette lists them and
// painting lays them: each terrain set its datafile keeps, as map/terrain.h
// paints with it, and each terrain of each set in turn, named, with the
// tile that shows it and the set's whole tile of it. Taken at start-up and
// at each reload with the tiles; plain C++.
#pragma once
#include <string>
#include <vector>

#include "datafile/terrain_record.h"
#include "map/terrain.h"

struct listed_terrain {
    int set;               // the set it is of: terrain_sets()[set]
    int terrain;           // its number in the set, from 1
    std::string name;      // as the set names it, else "terrain <n>"
    std::string set_name;  // the set's name, as it names itself
    int whole_tile;        // the set's best tile with the terrain at every place, -1 for a set without tiles
    int shown_tile;        // the tile the palette shows for it: the terrain's own, else the whole tile; -1 for none
};

// From now on the terrains are the sets given, their tiles weighed by the tiles' probabilities.
void use_terrains(const std::vector<wang_set> &sets, const std::vector<tile_probability> &probabilities);
const std::vector<terrain_set> &terrain_sets();
// A tile's probability as the tile set keeps it: 1 unless it says otherwise.
double probability_of_tile(int tile);
const std::vector<listed_terrain> &listed_terrains();
// The listed terrain n, or null for NO_TERRAIN and a number past the list.
const listed_terrain *terrain_listed(int n);
// A name as the font shows it on one line: control characters as spaces, cut to chars.
std::string name_on_one_line(const std::string &name, size_t chars);
