// Reading a Tiled tileset file (.tsx): the image it cuts and how, and
// what its tiles hold beyond their pictures.
#pragma once
#include <string>

#include "tools/tessarn_map/tile_cut.h"
#include "tools/tessarn_map/tsx_terrains.h"

struct tsx_tileset {
    std::string name;   // the tileset's name, empty if it has none
    std::string image;  // the tileset image's path, relative to the .tsx file's folder unless absolute
    tile_grid grid;     // tile size, margin, spacing and transparent colour; no columns or rows yet
    tsx_terrains terrains;  // the tiles' probabilities and the terrain sets
};

// False with the reason when the file is no tileset Tiled writes, or one
// without a single image (a collection of images).
bool read_tsx(const std::string &path, tsx_tileset &tileset, std::string &error);
