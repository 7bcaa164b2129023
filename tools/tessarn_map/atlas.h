// The tileset image: tile n drawn in the n-th cell of TILE_IMAGE_PX,
// left to right, then top to bottom, as Tiled numbers the cells of an
// image; cells without a usable image show the editor's placeholder.
// export writes it beside a Tiled map, tiles export on its own.
#pragma once
#include <string>

#include "tools/tessarn_map/png_read.h"
#include "view/art_layout.h"

// What the cells after the last tile hold.
enum class atlas_rest {
    placeholders,  // the placeholder, each a tile of the tileset (tiles import leaves them out again)
    empty,         // nothing: transparent, and no tile of the tileset
};

struct atlas_info {
    std::string image;  // the atlas PNG's name, relative to the map file
    int width_px;
    int height_px;
    int tile_count;     // the tiles of the tileset: every cell, or only those up to the last tile
    int columns;
    atlas_rest rest;
};

constexpr int AUTO_COLUMNS = 0;  // roughly square, and at least a few cells wide
// Cells across or down at most: tiles import reads the atlas back, and reads no side beyond PNG_MAX_SIDE.
constexpr int ATLAS_MAX_CELLS_A_SIDE = PNG_MAX_SIDE / TILE_IMAGE_PX;

// An atlas holding at least tiles cells, columns wide.
atlas_info plan_atlas(int tiles, int columns, const std::string &image, atlas_rest rest = atlas_rest::placeholders);
// False, with the reason and the columns that would fit, when the atlas
// planned for tiles is wider or taller than PNG_MAX_SIDE.
bool atlas_fits(int tiles, const atlas_info &atlas, std::string &error);
// Draws every cell from the loaded tile images (tile_source) into a PNG at
// path, giving each row's images back once it is drawn; false with the
// reason in error.
bool write_atlas(const atlas_info &atlas, const std::string &path, std::string &error);
