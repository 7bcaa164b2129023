// Cutting a tileset image into the editor's tiles: cells of the given size,
// counted as Tiled counts them (left to right, then top to bottom, the
// margin before the first cell, the spacing between cells), each brought
// to 40 x 40 and to the editor's 5-6-5 colour, its transparent pixels (alpha
// below 128, or the tileset's transparent colour) the library's mask colour.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "tools/tessarn_map/png_read.h"
#include "tools/tessarn_map/tile_scale.h"
#include "tools/tessarn_map/tool_args.h"

constexpr int SOURCE_TILE_MAX_SIDE = 512;  // larger cells are no tiles
constexpr int MAX_GAP_PX = 4096;           // margins and spacings beyond this are mistakes
constexpr int TILE_COUNT_MAX = TILE_MAX + 1; // one image per 16-bit tile number
constexpr uint16_t MASK_STAND_IN = 0xf83f;   // an opaque pixel of the mask colour: green a step up, the nearest colour

struct tile_grid {
    int tile_w = 0, tile_h = 0;   // pixels of one cell in the image
    int margin = 0, spacing = 0;  // pixels before the first cell and between cells
    int columns = 0, rows = 0;    // cells across and down, set by plan_tile_grid
    int over_right = 0, over_bottom = 0; // pixels past the last cell and the margin, left out as Tiled leaves them
    tile_filter filter = tile_filter::none; // how a cell becomes 40 x 40, set by plan_tile_grid unless chosen
    bool filter_chosen = false;   // filter was given (--filter), not worked out from the cell's size
    bool keyed = false;           // pixels of key_rgb are transparent
    uint8_t key_rgb[3] = {0, 0, 0};
};

// Fits the grid to a w x h image, counting the pixels left over at its
// right and bottom, and picks the filter unless one was chosen. False with
// the reason when a cell is out of bounds, the image holds no cell, or it
// holds more than TILE_COUNT_MAX cells.
bool plan_tile_grid(int w, int h, tile_grid &grid, std::string &error);

// 40 x 40 pixels of 5-6-5, row by row.
using tile_fn = std::function<void(int tile, const uint16_t *pixels)>;

// Reads the image's rows once, top to bottom, and hands over every cell as
// a tile, in Tiled's order: transparent pixels as the mask colour, the
// others composed over black, an opaque pixel of the mask colour moved to
// 0xf83f (green a step up) so that only transparent pixels are transparent.
bool cut_tiles(png_rows &image, const tile_grid &grid, const tile_fn &take, std::string &error);
