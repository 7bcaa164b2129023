// Tilesets as Tiled reads them: the element a map names its tileset by,
// and a tileset file (.tsx) of the atlas, whose tiles are 40 x 40 without
// margin or spacing, tile n the n-th cell of the image, left to right, then down.
#pragma once
#include <string>
#include <vector>

#include "datafile/terrain_record.h"
#include "tools/tessarn_map/atlas.h"

namespace tinyxml2 {
class XMLPrinter;
}

constexpr int NO_FIRST_GID = 0;  // a tileset file of its own, which a map gives its first GID

// A map's tileset: a Tiled tileset file of its own, or one image of cells.
struct map_tileset {
    std::string tsx;             // the .tsx, relative to the map; empty for an image named in the map
    std::string name;
    std::string image;           // the image, relative to the map
    int image_w = 0, image_h = 0;
    int tile_w = 0, tile_h = 0;  // a cell, in pixels: the map's cells are as large
    int tile_count = 0, columns = 0;
    int margin = 0, spacing = 0;
    std::vector<tile_probability> probabilities;  // of the tiles whose probability is not 1
    std::vector<wang_set> terrain_sets;
};

// The atlas as a map's image tileset.
map_tileset atlas_tileset(const atlas_info &atlas);

// Prints the <tileset> element, with firstgid unless it is NO_FIRST_GID;
// one with a .tsx only names it.
void print_tileset(tinyxml2::XMLPrinter &out, const map_tileset &tileset, int firstgid);
// A whole .tsx file for the atlas, with the tiles' probabilities and terrain sets.
std::string atlas_to_tsx(const atlas_info &atlas, const std::vector<tile_probability> &probabilities = {},
                         const std::vector<wang_set> &terrain_sets = {});
