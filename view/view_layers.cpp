// The view's tiles: every visible layer of the level, bottom first. Each
// cell starts from the highest layer that covers it whole (the first
// layer's tile, or an opaque tile above it), so nothing under that is
// drawn; those bases go in row by row across the whole view, as one layer
// alone always has, and the layers above them are drawn cell by cell,
// copied where a tile is opaque, masked where it is mixed, skipped where it
// is clear.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "view/buffer_rows.h"
#include "view/frame_state.h"
#include "view/map_view.h"
#include "view/tile_image.h"

namespace {

constexpr int MAX_VIEW_COLS = SCREEN_W_PX / FAR_CELL_PX;  // more than either zoom shows

// One layer's tile in a cell, drawn over what lies beneath it.
struct layer_tile {
    int tile;
    cell_t flips;
    bool masked;  // its mask-colour pixels let the layers beneath show
};

// What one cell shows: the tiles from the top down to its base, the one
// that covers it whole, or to the bottom layer when none does (then the
// cell starts black).
struct cell_stack {
    layer_tile tiles[LEVEL_LAYERS_MAX];
    int count = 0;
    bool based = false;  // tiles[count - 1] covers the cell whole
};

// The visible tile layers, bottom first.
struct shown_layers {
    int index[LEVEL_LAYERS_MAX];
    int count = 0;
};

shown_layers visible_layers(const level &lv)
{
    shown_layers shown;
    for (int i = 0; i < int(lv.layers.size()) && shown.count < LEVEL_LAYERS_MAX; ++i)
        if (!lv.layers[i].hidden)
            shown.index[shown.count++] = i;
    return shown;
}

// The first layer is drawn whole, as is the placeholder on any layer
// (its cover is opaque); above the first, a clear tile draws nothing.
template <typename cover_of>
cell_stack stack_at(const level &lv, const shown_layers &shown, uint32_t at, cover_of cover)
{
    cell_stack stack;
    for (int i = shown.count - 1; i >= 0; --i) {
        const int layer = shown.index[i];
        const cell_t cell = lv.layers[layer].cells[at];
        if (cell_empty(cell))
            continue;
        const int tile = tile_of(cell);
        const tile_cover c = layer == 0 ? tile_cover::opaque : cover(tile);
        if (c == tile_cover::clear)
            continue;
        stack.tiles[stack.count++] = {tile, cell & CELL_FLIPS, c == tile_cover::mixed};
        if (c == tile_cover::opaque) {
            stack.based = true;
            break;
        }
    }
    return stack;
}

// Where the mask colour is, the pixel beneath stays: a loop of fixed
// length the compiler turns into vector compares and blends.
template <int SIDE>
void mask_row(uint16_t *to, const uint16_t *from)
{
    for (int x = 0; x < SIDE; ++x)
        to[x] = from[x] == MASK_COLOUR ? to[x] : from[x];
}

template <int SIDE>
void put_row(uint16_t *to, const uint16_t *from, bool masked)
{
    if (masked)
        mask_row<SIDE>(to, from);
    else
        std::memcpy(to, from, SIDE * sizeof(uint16_t));
}

// One tile at the cell whose top-left pixel is (x0, y0); row_of(r) gives
// row r of its picture. Pixel (x, y) takes the picture's pixel that the
// flips bring there (flipped_source); a flip top to bottom alone still
// copies whole rows.
template <int SIDE, typename row_source>
void draw_tile_cell(int x0, int y0, const layer_tile &t, row_source row_of)
{
    const bool rows_whole = !(t.flips & (FLIP_H | FLIP_D));
    uint16_t flipped[SIDE];
    for (int y = 0; y < SIDE; ++y) {
        uint16_t *to = buffer_row(y0 + y) + x0;
        if (rows_whole) {
            put_row<SIDE>(to, row_of(flipped_source(0, y, SIDE, t.flips).y), t.masked);
            continue;
        }
        for (int x = 0; x < SIDE; ++x) {
            const picture_pixel from = flipped_source(x, y, SIDE, t.flips);
            flipped[x] = row_of(from.y)[from.x];
        }
        put_row<SIDE>(to, flipped, t.masked);
    }
}

const uint16_t BLACK_ROW[NEAR_CELL_PX] = {};  // a cell's row with nothing drawn in it

// The pictures of one zoom: SIDE pixels a side, their covers, their rows.
struct near_tiles {
    static constexpr int SIDE = NEAR_CELL_PX;
    static tile_cover cover(int tile) { return near_tile_cover(tile); }
    static const void *picture(int tile) { return tile_image(tile); }
    static const uint16_t *row(const void *picture, int r)
    {
        return reinterpret_cast<const uint16_t *>(static_cast<const BITMAP *>(picture)->line[r]);
    }
};

struct far_tiles {
    static constexpr int SIDE = FAR_CELL_PX;
    static tile_cover cover(int tile) { return far_tile_cover(tile); }
    static const void *picture(int tile) { return far_tile_pixels(tile); }
    static const uint16_t *row(const void *picture, int r) { return static_cast<const uint16_t *>(picture) + r * SIDE; }
};

// One row of cells at pixel row y: first the bases of all its cells, row
// by row across the view (black where a cell has none; a flipped base
// waits for its cell's turn), then each cell's tiles above its base.
template <typename zoom>
void draw_cell_row(const frame_view &v, const shown_layers &shown, pixel_span cols, int map_y, int y)
{
    constexpr int SIDE = zoom::SIDE;
    const level &lv = *v.lv;
    cell_stack stacks[MAX_VIEW_COLS];
    const void *bases[MAX_VIEW_COLS];  // a base drawn in the rows' pass, or null for black
    bool base_waits[MAX_VIEW_COLS];
    for (int col = cols.first; col <= cols.last; ++col) {
        stacks[col] = stack_at(lv, shown, cell_index(lv, v.view_x + col, map_y), zoom::cover);
        const cell_stack &s = stacks[col];
        const layer_tile *base = s.based ? &s.tiles[s.count - 1] : nullptr;
        base_waits[col] = base && base->flips;
        bases[col] = base && !base->flips ? zoom::picture(base->tile) : nullptr;
    }
    for (int r = 0; r < SIDE; ++r) {
        uint16_t *row = buffer_row(y + r);
        for (int col = cols.first; col <= cols.last; ++col)
            if (!base_waits[col])
                std::memcpy(row + col * SIDE, bases[col] ? zoom::row(bases[col], r) : BLACK_ROW,
                            SIDE * sizeof(uint16_t));
    }
    for (int col = cols.first; col <= cols.last; ++col) {
        const cell_stack &s = stacks[col];
        const int from = s.based && !base_waits[col] ? s.count - 2 : s.count - 1;
        for (int i = from; i >= 0; --i) {
            const void *picture = zoom::picture(s.tiles[i].tile);
            draw_tile_cell<SIDE>(col * SIDE, y, s.tiles[i], [picture](int r) { return zoom::row(picture, r); });
        }
    }
}

// View columns or rows first..last that show map cells for this origin.
pixel_span cells_in_map(int origin, int count, int side)
{
    return {std::max(0, -origin), std::min(count, side - origin) - 1};
}

template <typename zoom>
void draw_cell_rows(const frame_view &v)
{
    const level &lv = *v.lv;
    const shown_layers shown = visible_layers(lv);
    const pixel_span cols = cells_in_map(v.view_x, zoom_view_cols(v.zoom_mode), lv.width);
    const pixel_span rows = cells_in_map(v.view_y, zoom_view_rows(v.zoom_mode), lv.height);
    for (int row = rows.first; row <= rows.last; ++row)
        draw_cell_row<zoom>(v, shown, cols, v.view_y + row, row * zoom::SIDE);
}

}  // namespace

// Cells the level does not have (past its edges, or an origin out of
// bounds) keep the background.
void draw_view(const frame_view &v)
{
    if (v.zoom_mode == ZOOM_NEAR)
        draw_cell_rows<near_tiles>(v);
    else
        draw_cell_rows<far_tiles>(v);
}
