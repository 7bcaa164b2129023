#include "map/bucket_fill.h"

#include <vector>

namespace {

// The cells a fill writes: the level's, one by one, until so many are
// filled that the layer is better given whole; from then on a copy of the
// layer, given whole at the end.
struct fill_target {
    level &lv;
    int layer;
    std::vector<cell_t> copy;  // empty while the fill writes the level's cells
    size_t written = 0;

    cell_t at(cell_pos c) const
    {
        const uint32_t i = cell_index(lv, c.x, c.y);
        return copy.empty() ? lv.layers[layer].cells[i] : copy[i];
    }
    void put(cell_pos c, cell_t value)
    {
        if (copy.empty() && give_layer_whole(lv, ++written))
            copy = lv.layers[layer].cells;
        const uint32_t i = cell_index(lv, c.x, c.y);
        if (copy.empty())
            set_level_cell(lv, layer, i, value);
        else
            copy[i] = value;
    }
    void finish()
    {
        if (!copy.empty())
            set_level_layer(lv, layer, copy);
    }
};

}  // namespace

int bucket_fill(level &lv, int layer, cell_pos start, cell_t to)
{
    if (!cell_in_level(lv, start))
        return 0;
    const cell_t from = level_cell(lv, layer, start);
    if (from == to)
        return 0;
    fill_target cells{lv, layer, {}};
    // A cell takes the new tile as it is queued, so no cell is queued twice
    // and the queue never holds more than the layer.
    std::vector<cell_pos> queued;
    auto take = [&](cell_pos c) {
        if (cell_in_level(lv, c) && cells.at(c) == from) {
            cells.put(c, to);
            queued.push_back(c);
        }
    };
    take(start);
    int filled = 0;
    while (!queued.empty()) {
        const cell_pos c = queued.back();
        queued.pop_back();
        ++filled;
        take({c.x - 1, c.y});
        take({c.x + 1, c.y});
        take({c.x, c.y - 1});
        take({c.x, c.y + 1});
    }
    cells.finish();
    return filled;
}
