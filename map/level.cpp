#include "map/level.h"

#include <algorithm>

namespace {

// splitmix64's finaliser: every bit of the place and the value moves every bit of the result.
uint64_t cell_mark(uint64_t at, cell_t value)
{
    uint64_t z = (at << 32 | value) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Revisions are numbered across every level, so a level replaced by another never shows the old one's number.
uint64_t last_revision = 0;

uint64_t next_revision() { return ++last_revision; }

}  // namespace

level make_level(int width, int height, int layers, cell_t first)
{
    level lv;
    lv.width = width;
    lv.height = height;
    lv.layers.resize(size_t(layers));
    for (int i = 0; i < layers; ++i) {
        lv.layers[i].name = i == 0 ? "map" : "layer " + std::to_string(i + 1);
        lv.layers[i].cells.assign(layer_cells(lv), i == 0 ? first : CELL_EMPTY);
    }
    level_rebuilt(lv);
    return lv;
}

level plain_start_level() { return make_level(PLAIN_LEVEL_SIDE, PLAIN_LEVEL_SIDE); }

bool level_size_allowed(long long width, long long height, long long layers)
{
    return width >= 1 && width <= LEVEL_SIDE_MAX && height >= 1 && height <= LEVEL_SIDE_MAX && layers >= 1 &&
           layers <= LEVEL_LAYERS_MAX && width * height * layers <= LEVEL_CELLS_MAX;
}

void set_level_cell(level &lv, int layer, uint32_t index, cell_t value)
{
    cell_t &cell = lv.layers[layer].cells[index];
    if (cell == value)
        return;
    const uint32_t at = uint32_t(size_t(layer) * layer_cells(lv) + index);
    lv.changes.push_back({at, cell});
    lv.content += cell_mark(at, value) - cell_mark(at, cell);
    cell = value;
    lv.revision = next_revision();
}

void apply_level_cell(level &lv, uint32_t at, cell_t value)
{
    const size_t per_layer = layer_cells(lv);
    cell_t &cell = lv.layers[at / per_layer].cells[at % per_layer];
    lv.content += cell_mark(at, value) - cell_mark(at, cell);
    cell = value;
    lv.revision = next_revision();
}

uint64_t level_content(const level &lv)
{
    uint64_t sum = 0;
    uint64_t at = 0;
    for (const tile_layer &layer : lv.layers)
        for (cell_t cell : layer.cells)
            sum += cell_mark(at++, cell);
    return sum;
}

void level_rebuilt(level &lv)
{
    lv.content = level_content(lv);
    lv.changes.clear();
    lv.revision = next_revision();
}

bool level_is_plain(const level &lv)
{
    if (lv.width != PLAIN_LEVEL_SIDE || lv.height != PLAIN_LEVEL_SIDE || lv.layers.size() != 1 ||
        !lv.object_layers.empty())
        return false;
    const std::vector<cell_t> &cells = lv.layers[0].cells;
    return std::all_of(cells.begin(), cells.end(), [](cell_t c) { return (c & ~CELL_TILE) == 0; });
}
