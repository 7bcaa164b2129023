// A terrain set as a user makes one for Tiled: two terrains, and one tile
// for each of the 16 ways of giving the four corners either, drawn so that
// each quarter of a tile shows the terrain of its corner. The tiles are in
// an order of their own (tile n is not the corners' bits n), so a test
// that mixed the numbers up fails. The .tsx and its picture are written by
// the test; each tile's corners come from corners_of alone.
#pragma once
#include <string>

#include "tests/png_files.h"

namespace corner_sheet {

constexpr int TILES = 16;
constexpr int COLUMNS = 4;
constexpr int TILE_PX = 40;              // as the editor's tiles, so none is scaled
constexpr int GRASS = 1, STONE = 2;      // the terrains, as a Wang id numbers them
constexpr int TL = 1, TR = 2, BR = 4, BL = 8;  // bits of corners_of: where the corner is STONE

// The corners of tile n that show STONE, as TL | TR | BR | BL bits.
int corners_of(int tile);
// The tile whose STONE corners are the bits given.
int tile_with(int corners);
// Tile n's Wang id as the .tsx gives it: top, top right, ..., top left.
std::string wang_id(int tile);
// The colour of a terrain in the picture, exactly a 5-6-5 value.
rgb colour_of(int terrain);
uint16_t colour_565(int terrain);

// Writes corners.png and corners.tsx (the set named "ground", its
// terrains "grass" and "stone", tile 5 of probability 0.5) in folder dir.
bool write_files(const std::string &dir);

}  // namespace corner_sheet
