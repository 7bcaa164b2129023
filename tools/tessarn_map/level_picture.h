// A level's picture as render draws it, and the editor draws its view:
// the visible tile layers bottom first, the first whole, on every layer
// above it a tile's pixels of the mask colour transparent (the placeholder
// excepted: it is drawn whole everywhere), empty cells nothing, flipped
// cells flipped as Tiled flips them (the diagonal first, then left to
// right, then top to bottom), black where nothing is drawn. At RADAR_PX a
// cell is one pixel, the tile number of its topmost visible layer that is
// not empty there, as the radar shows it (0 where none is).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "map/level.h"
#include "tools/tessarn_map/png_write.h"

constexpr int RADAR_PX = 1;  // one pixel per cell, as the radar shows the level

// How 5-6-5 values become the picture's bytes: an index into a palette, or RGB.
struct pixel_packing {
    size_t bytes = 3;               // of a pixel: 1 by palette, 3 in RGB
    std::vector<uint8_t> index_of;  // by palette: each value's index
    std::vector<rgb8> rgb_of;       // in RGB: each value's, looked up by every pixel of a big picture
};
// Packing by the palette index of each value, or in RGB when index_of is empty.
pixel_packing packing_for(const std::vector<int> &index_of);

// A tile's image at the picture's scale, drawn once however often the level shows it.
struct tile_picture {
    std::vector<uint16_t> pixels;  // px x px 5-6-5 values, row by row; empty until drawn
    std::vector<uint8_t> packed;   // the same as the picture's bytes, made when a cell shows it alone
    bool has_mask = false;         // some pixel is the mask colour
    bool whole = false;            // drawn whole on every layer: the editor's placeholder
    bool counted = false;          // its colours were handed on by picture_colours
};

struct level_picture {
    const level &lv;
    int px;                              // pixels a cell: RADAR_PX, or the tiles' images at that scale
    std::vector<int> shown;              // the visible tile layers, bottom first
    std::vector<std::unique_ptr<tile_picture>> by_tile;  // at a tile's number, made as the cells show it
    std::vector<uint16_t> cell;          // px x px: a cell of several layers or of a flipped tile, composed
    std::vector<uint8_t> band;           // one row of cells as the picture's bytes, px rows
    int band_row = -1;                   // the row of cells band holds

    level_picture(const level &from, int pixels_a_cell);
};

// Draws the picture of every tile a visible cell shows, before the picture is made.
void draw_pictures(level_picture &picture);
// Hands take every colour the picture may show, in the order the cells
// (column by column, as the level keeps them) first show them; at most
// black more than it does show.
void picture_colours(level_picture &picture, const std::function<void(uint16_t colour)> &take);
// Row y of the picture as its bytes by packing (the same every call),
// lv.width * px pixels, valid until the next call.
const uint8_t *picture_row(level_picture &picture, const pixel_packing &packing, int y);
