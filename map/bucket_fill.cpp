#include "map/bucket_fill.h"

#include <cstdint>
#include <vector>

int bucket_fill(cell_pos start, int tile)
{
    if (!cell_in_map(start))
        return 0;
    const uint16_t from = map_cells[cell_index(start.x, start.y)];
    const uint16_t to = static_cast<uint16_t>(tile);
    if (from == to)
        return 0;
    // A cell takes the new tile as it is queued, so no cell is queued twice
    // and the queue never holds more than the map.
    std::vector<cell_pos> queued;
    queued.reserve(MAP_CELLS);
    auto take = [&](cell_pos c) {
        if (cell_in_map(c) && map_cells[cell_index(c.x, c.y)] == from) {
            map_cells[cell_index(c.x, c.y)] = to;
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
