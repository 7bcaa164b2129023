// The tileset image: tile n drawn in the n-th cell of TILE_IMAGE_PX,
// left to right, then top to bottom, as Tiled numbers the cells of an
// image; cells without a usable image show the editor's placeholder.
// export writes it beside a Tiled map, tiles export on its own.
#pragma once
#include <string>

#include "tools/tessarn_map/png_read.h"
#include "view/art_layout.h"

struct atlas_info {
    std::string image;  // the atlas PNG's name, relative to the map file
    int width_px;
    int height_px;
    int tile_count;  // columns x rows: every cell is a tile to Tiled
    int columns;
};

constexpr int AUTO_COLUMNS = 0;  // roughly square, and at least a few cells wide
// Cells across or down at most: tiles import reads the atlas back, and reads no side beyond PNG_MAX_SIDE.
constexpr int ATLAS_MAX_CELLS_A_SIDE = PNG_MAX_SIDE / TILE_IMAGE_PX;

// An atlas holding at least tiles cells, columns wide.
atlas_info plan_atlas(int tiles, int columns, const std::string &image);
// False, with the reason and the columns that would fit, when the atlas
// planned for tiles is taller than PNG_MAX_SIDE.
bool atlas_fits(int tiles, const atlas_info &atlas, std::string &error);
// Draws every cell from the loaded tile images (tile_source) into a PNG at
// path; false with the reason in error.
bool write_atlas(const atlas_info &atlas, const std::string &path, std::string &error);
