#include "map/bucket_fill.h"

#include <vector>

int bucket_fill(level &lv, int layer, cell_pos start, int tile)
{
    if (!cell_in_level(lv, start))
        return 0;
    const cell_t from = level_cell(lv, layer, start);
    const cell_t to = tile_cell(tile);
    if (from == to)
        return 0;
    // A cell takes the new tile as it is queued, so no cell is queued twice
    // and the queue never holds more than the layer.
    std::vector<cell_pos> queued;
    auto take = [&](cell_pos c) {
        if (cell_in_level(lv, c) && level_cell(lv, layer, c) == from) {
            set_level_cell(lv, layer, cell_index(lv, c.x, c.y), to);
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
    return filled;
}
