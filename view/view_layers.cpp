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

// One layer's tile in a cell, drawn over what lies beneath it: its picture
// at the zoom (a BITMAP near, its far copy's pixels far).
struct layer_tile {
    const void *picture;
    const row_kind *rows;  // the picture's rows' kinds, read when masked
    cell_t flips;
    bool masked;           // its mask-colour pixels let the layers beneath show
};

// What one cell shows: the tiles from the top down to its base, the one
// that covers it whole, or to the bottom layer when none does (then the
// cell starts black).
struct cell_stack {
    layer_tile tiles[LEVEL_LAYERS_MAX];
    int count = 0;
    bool based = false;  // tiles[count - 1] covers the cell whole
};

// The visible tile layers, bottom first: each one's number and cells.
struct shown_layers {
    int index[LEVEL_LAYERS_MAX];
    const cell_t *cells[LEVEL_LAYERS_MAX];
    int count = 0;
};

shown_layers visible_layers(const level &lv)
{
    shown_layers shown;
    for (int i = 0; i < int(lv.layers.size()) && shown.count < LEVEL_LAYERS_MAX; ++i)
        if (!lv.layers[i].hidden) {
            shown.index[shown.count] = i;
            shown.cells[shown.count++] = lv.layers[i].cells.data();
        }
    return shown;
}

// The first layer is drawn whole, as is the placeholder on any layer
// (its cover is opaque); above the first, a clear tile draws nothing.
template <typename zoom>
void stack_at(const shown_layers &shown, uint32_t at, cell_stack &stack)
{
    stack.count = 0;
    stack.based = false;
    for (int i = shown.count - 1; i >= 0; --i) {
        const int layer = shown.index[i];
        const cell_t cell = shown.cells[i][at];
        if (cell_empty(cell))
            continue;
        const typename zoom::tile t = zoom::look_up(tile_of(cell));
        const tile_cover c = layer == 0 ? tile_cover::opaque : t.cover;
        if (c == tile_cover::clear)
            continue;
        stack.tiles[stack.count++] = {zoom::picture_of(t), t.rows, cell & CELL_FLIPS, c == tile_cover::mixed};
        if (c == tile_cover::opaque) {
            stack.based = true;
            return;
        }
    }
}

constexpr int MASK_CHUNK = 8;  // pixels one vector compare of the baseline instruction set takes

// Where the mask colour is, the pixel beneath stays: loops of fixed length
// the compiler turns into vector compares and blends, whole chunks and
// then the rest (the far zoom's 20 pixels are 8 + 8 + 4).
template <int N>
void mask_chunk(uint16_t *to, const uint16_t *from)
{
    for (int x = 0; x < N; ++x)
        to[x] = from[x] == MASK_COLOUR ? to[x] : from[x];
}

// Inlined into each row's drawing, where a call would cost as much as the masking.
template <int SIDE>
[[gnu::always_inline]] inline void mask_row(uint16_t *to, const uint16_t *from)
{
    constexpr int WHOLE = SIDE / MASK_CHUNK * MASK_CHUNK;
    for (int x = 0; x < WHOLE; x += MASK_CHUNK)
        mask_chunk<MASK_CHUNK>(to + x, from + x);
    if constexpr (WHOLE < SIDE)
        mask_chunk<SIDE - WHOLE>(to + WHOLE, from + WHOLE);
}

// A row of an opaque tile, or of a mixed tile as its kind says: copied, skipped or masked.
template <int SIDE>
[[gnu::always_inline]] inline void put_row(uint16_t *to, const uint16_t *from, const layer_tile &t, row_kind kind)
{
    if (!t.masked || kind == row_kind::whole)
        std::memcpy(to, from, SIDE * sizeof(uint16_t));
    else if (kind == row_kind::mixed)
        mask_row<SIDE>(to, from);
}

constexpr row_kind ROW_TO_MASK = row_kind::mixed;  // a row whose kind is not known

// One tile at the cell whose top-left pixel is (x0, y0); row_of(r) gives
// row r of its picture. Pixel (x, y) takes the picture's pixel that the
// flips bring there (flipped_source): without the diagonal flip, that is
// one row of the picture, read backwards when flipped left to right, and
// its kind goes with it.
template <int SIDE, typename row_source>
void draw_tile_cell(int x0, int y0, const layer_tile &t, row_source row_of)
{
    uint16_t flipped[SIDE];
    for (int y = 0; y < SIDE; ++y) {
        uint16_t *to = buffer_row(y0 + y) + x0;
        if (t.flips & FLIP_D) {
            for (int x = 0; x < SIDE; ++x) {
                const picture_pixel from = flipped_source(x, y, SIDE, t.flips);
                flipped[x] = row_of(from.y)[from.x];
            }
            put_row<SIDE>(to, flipped, t, ROW_TO_MASK);
            continue;
        }
        const int from_y = flipped_source(0, y, SIDE, t.flips).y;
        const uint16_t *from = row_of(from_y);
        const row_kind kind = t.masked ? t.rows[from_y] : ROW_TO_MASK;
        if (!(t.flips & FLIP_H)) {
            put_row<SIDE>(to, from, t, kind);
            continue;
        }
        for (int x = 0; x < SIDE; ++x)
            flipped[x] = from[SIDE - 1 - x];
        put_row<SIDE>(to, flipped, t, kind);
    }
}

// A cell with nothing drawn in it, as a picture of each zoom.
const uint16_t BLACK_CELL[FAR_CELL_PX * FAR_CELL_PX] = {};

BITMAP *black_near_cell()
{
    static BITMAP *black = [] {
        BITMAP *b = create_bitmap_ex(COLOUR_DEPTH, NEAR_CELL_PX, NEAR_CELL_PX);
        clear_to_color(b, BLACK);
        return b;
    }();
    return black;
}

// The pictures of one zoom: SIDE pixels a side, each looked up with its
// cover, and their rows.
struct near_tiles {
    using tile = near_tile;
    static constexpr int SIDE = NEAR_CELL_PX;
    static tile look_up(int number) { return near_tile_of(number); }
    static const void *picture_of(const tile &t) { return t.image; }
    static const void *black() { return black_near_cell(); }
    static const uint16_t *row(const void *picture, int r)
    {
        return reinterpret_cast<const uint16_t *>(static_cast<const BITMAP *>(picture)->line[r]);
    }
};

struct far_tiles {
    using tile = far_tile;
    static constexpr int SIDE = FAR_CELL_PX;
    static tile look_up(int number) { return far_tile_of(number); }
    static const void *picture_of(const tile &t) { return t.pixels; }
    static const void *black() { return BLACK_CELL; }
    static const uint16_t *row(const void *picture, int r) { return static_cast<const uint16_t *>(picture) + r * SIDE; }
};

// One row of cells at pixel row y: first the bases of all its cells, row
// by row across the view (black where a cell has none, and where its base
// is flipped, which is drawn in its cell's turn), then each cell's tiles
// above its base.
template <typename zoom>
void draw_cell_row(const frame_view &v, const shown_layers &shown, pixel_span cols, int map_y, int y)
{
    constexpr int SIDE = zoom::SIDE;
    const level &lv = *v.lv;
    cell_stack stacks[MAX_VIEW_COLS];
    const void *bases[MAX_VIEW_COLS];               // the picture the rows' pass copies
    int first_above[MAX_VIEW_COLS];                 // stack index of the lowest tile drawn after it, -1 for none
    bool any_above = false;
    for (int col = cols.first; col <= cols.last; ++col) {
        cell_stack &s = stacks[col];
        stack_at<zoom>(shown, cell_index(lv, v.view_x + col, map_y), s);
        const bool copied = s.based && !s.tiles[s.count - 1].flips;
        bases[col] = copied ? s.tiles[s.count - 1].picture : zoom::black();
        first_above[col] = copied ? s.count - 2 : s.count - 1;
        any_above = any_above || first_above[col] >= 0;
    }
    for (int r = 0; r < SIDE; ++r) {
        uint16_t *row = buffer_row(y + r);
        for (int col = cols.first; col <= cols.last; ++col)
            std::memcpy(row + col * SIDE, zoom::row(bases[col], r), SIDE * sizeof(uint16_t));
    }
    if (!any_above)
        return;
    for (int col = cols.first; col <= cols.last; ++col)
        for (int i = first_above[col]; i >= 0; --i) {
            const void *picture = stacks[col].tiles[i].picture;
            draw_tile_cell<SIDE>(col * SIDE, y, stacks[col].tiles[i], [picture](int r) { return zoom::row(picture, r); });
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
