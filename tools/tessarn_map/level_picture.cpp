#include "tools/tessarn_map/level_picture.h"

#include <algorithm>
#include <cstring>

#include "tools/tessarn_map/tile_source.h"

static_assert(MASK_COLOUR == MASK_COLOR_16, "the mask colour is the library's own");

namespace {

// One layer's part in a cell: the tile's picture, its flips, and whether
// its mask-colour pixels let the layers below show.
struct drawn_cell {
    tile_picture *picture;
    cell_t flips;
    bool masked;
};

// The layers drawn in a cell, from the top down to the one that covers it
// whole; covered false when even the bottom one lets the black show.
struct cell_stack {
    drawn_cell cells[LEVEL_LAYERS_MAX];
    int count = 0;
    bool covered = false;
};

}  // namespace

level_picture::level_picture(const level &from, int pixels_a_cell) : lv(from), px(pixels_a_cell)
{
    for (size_t i = 0; i < lv.layers.size(); ++i)
        if (!lv.layers[i].hidden)
            shown.push_back(int(i));
    if (px != RADAR_PX)
        by_tile.resize(size_t(CELL_TILE) + 1);
    cell.resize(size_t(px) * px);
}

// The tile's picture, drawn the editor's way on first use.
static tile_picture &picture_of(level_picture &p, int tile)
{
    std::unique_ptr<tile_picture> &made = p.by_tile[size_t(tile)];
    if (made)
        return *made;
    made = std::make_unique<tile_picture>();
    tile_picture &picture = *made;
    BITMAP *image = create_bitmap_ex(COLOUR_DEPTH, p.px, p.px);
    draw_tile(image, tile, 0, 0, p.px);
    for (int y = 0; y < p.px; ++y)
        for (int x = 0; x < p.px; ++x)
            picture.pixels.push_back(uint16_t(pixel_565(image, x, y)));
    destroy_bitmap(image);
    picture.has_mask = std::count(picture.pixels.begin(), picture.pixels.end(), uint16_t(MASK_COLOUR)) > 0;
    picture.whole = loaded_tile_image(tile) == placeholder_image();
    return picture;
}

static cell_stack stack_of(level_picture &p, int x, int y)
{
    cell_stack stack;
    const uint32_t at = cell_index(p.lv, x, y);
    for (auto layer = p.shown.rbegin(); layer != p.shown.rend() && !stack.covered; ++layer) {
        const cell_t cell = p.lv.layers[*layer].cells[at];
        if (cell_empty(cell))
            continue;
        tile_picture &picture = picture_of(p, tile_of(cell));
        const bool masked = *layer != 0 && !picture.whole;
        stack.cells[stack.count++] = {&picture, cell & CELL_FLIPS, masked};
        stack.covered = !masked || !picture.has_mask;
    }
    return stack;
}

// The radar's colour of a cell: the tile number of its topmost visible layer that is not empty there.
static uint16_t radar_colour(const level_picture &p, int x, int y)
{
    const uint32_t at = cell_index(p.lv, x, y);
    for (auto layer = p.shown.rbegin(); layer != p.shown.rend(); ++layer)
        if (!cell_empty(p.lv.layers[*layer].cells[at]))
            return uint16_t(tile_of(p.lv.layers[*layer].cells[at]));
    return 0;
}

void draw_pictures(level_picture &p)
{
    for (int x = 0; p.px != RADAR_PX && x < p.lv.width; ++x)
        for (int y = 0; y < p.lv.height; ++y)
            stack_of(p, x, y);
}

void picture_colours(level_picture &p, const std::function<void(uint16_t colour)> &take)
{
    for (int x = 0; x < p.lv.width; ++x)
        for (int y = 0; y < p.lv.height; ++y) {
            if (p.px == RADAR_PX) {
                take(radar_colour(p, x, y));
                continue;
            }
            const cell_stack stack = stack_of(p, x, y);
            if (!stack.covered)
                take(BLACK);
            for (int i = stack.count - 1; i >= 0; --i) {
                tile_picture &picture = *stack.cells[i].picture;
                if (picture.counted)
                    continue;
                picture.counted = true;
                for (uint16_t colour : picture.pixels)
                    if (colour != MASK_COLOUR || !stack.cells[i].masked || picture.whole)
                        take(colour);
            }
        }
}

// Draws one layer's tile over the cell at `to`, whose rows lie stride apart:
// pixel (x, y) takes the tile's pixel that Tiled's flips bring there.
static void draw_cell(const drawn_cell &cell, int px, uint16_t *to, size_t stride)
{
    const uint16_t *from = cell.picture->pixels.data();
    if (!cell.flips && !(cell.masked && cell.picture->has_mask)) {
        for (int y = 0; y < px; ++y)
            std::memcpy(to + y * stride, from + y * px, size_t(px) * sizeof *from);
        return;
    }
    const bool h = cell.flips & FLIP_H, v = cell.flips & FLIP_V, d = cell.flips & FLIP_D;
    for (int y = 0; y < px; ++y)
        for (int x = 0; x < px; ++x) {
            const int fx = h ? px - 1 - x : x, fy = v ? px - 1 - y : y;
            const uint16_t colour = d ? from[fx * px + fy] : from[fy * px + fx];
            if (!cell.masked || colour != MASK_COLOUR)
                to[y * stride + x] = colour;
        }
}

pixel_packing packing_for(const std::vector<int> &index_of)
{
    pixel_packing packing;
    packing.bytes = index_of.empty() ? 3 : 1;
    packing.index_of.assign(index_of.begin(), index_of.end());
    for (unsigned v = 0; index_of.empty() && v <= CELL_TILE; ++v)
        packing.rgb_of.push_back(rgb_from_565(v));
    return packing;
}

static void pack(const uint16_t *from, size_t pixels, const pixel_packing &packing, uint8_t *out)
{
    if (packing.bytes == 1) {
        for (size_t p = 0; p < pixels; ++p)
            out[p] = packing.index_of[from[p]];
        return;
    }
    const rgb8 *rgb_of = packing.rgb_of.data();
    for (size_t p = 0; p < pixels; ++p, out += sizeof(rgb8))
        std::memcpy(out, &rgb_of[from[p]], sizeof(rgb8));
}

// Copies px rows of px pixels, packed, from `from` into the band at the cell's place.
static void put_cell(const uint8_t *from, int px, size_t cell_row, size_t band_row, uint8_t *to)
{
    for (int y = 0; y < px; ++y)
        std::memcpy(to + y * band_row, from + y * cell_row, cell_row);
}

// A cell that shows one tile's picture as it is takes its packed rows,
// made once; any other is composed, then packed.
static void draw_band(level_picture &p, const pixel_packing &packing, int row)
{
    const size_t cell_row = size_t(p.px) * packing.bytes, band_row = cell_row * p.lv.width;
    p.band.resize(band_row * p.px);
    for (int x = 0; x < p.lv.width; ++x) {
        uint8_t *at = p.band.data() + size_t(x) * cell_row;
        if (p.px == RADAR_PX) {
            const uint16_t colour = radar_colour(p, x, row);
            pack(&colour, 1, packing, at);
            continue;
        }
        const cell_stack stack = stack_of(p, x, row);
        if (stack.count == 1 && stack.covered && !stack.cells[0].flips) {
            tile_picture &picture = *stack.cells[0].picture;
            if (picture.packed.empty()) {
                picture.packed.resize(picture.pixels.size() * packing.bytes);
                pack(picture.pixels.data(), picture.pixels.size(), packing, picture.packed.data());
            }
            put_cell(picture.packed.data(), p.px, cell_row, band_row, at);
            continue;
        }
        if (!stack.covered)
            std::fill(p.cell.begin(), p.cell.end(), uint16_t(BLACK));
        for (int i = stack.count - 1; i >= 0; --i)
            draw_cell(stack.cells[i], p.px, p.cell.data(), size_t(p.px));
        for (int y = 0; y < p.px; ++y)
            pack(p.cell.data() + y * p.px, size_t(p.px), packing, at + y * band_row);
    }
    p.band_row = row;
}

const uint8_t *picture_row(level_picture &p, const pixel_packing &packing, int y)
{
    if (y / p.px != p.band_row)
        draw_band(p, packing, y / p.px);
    return p.band.data() + size_t(y % p.px) * p.lv.width * p.px * packing.bytes;
}
