// The tileset image as a Tiled tileset: tiles of 40 x 40 without margin or
// spacing, tile n the n-th cell of the image, left to right, then down.
#pragma once
#include <string>

#include "tools/tessarn_map/atlas.h"

namespace tinyxml2 {
class XMLPrinter;
}

constexpr int NO_FIRST_GID = 0;  // a tileset file of its own, which a map gives its first GID

// Prints the <tileset> element, with firstgid unless it is NO_FIRST_GID.
void print_tileset(tinyxml2::XMLPrinter &out, const atlas_info &atlas, int firstgid);
// A whole .tsx file for the atlas.
std::string atlas_to_tsx(const atlas_info &atlas);
