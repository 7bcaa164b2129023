#include "map/map_grid.h"

#include <algorithm>
#include <cstdint>

#include "map/editor_state.h"

void fill_map(int tile)
{
    std::fill(map_cells, map_cells + MAP_CELLS, static_cast<uint16_t>(tile));
}

void fill_block(map_rect cells, int tile)
{
    for (int x = std::max(0, cells.x1); x <= std::min(MAP_SIZE - 1, cells.x2); ++x)
        for (int y = std::max(0, cells.y1); y <= std::min(MAP_SIZE - 1, cells.y2); ++y)
            map_cells[cell_index(x, y)] = static_cast<uint16_t>(tile);
}

int replace_tile(int from, int to)
{
    const uint16_t old_tile = static_cast<uint16_t>(from);
    const uint16_t new_tile = static_cast<uint16_t>(to);
    if (old_tile == new_tile)
        return 0;
    int changed = 0;
    for (uint16_t &cell : map_cells)
        if (cell == old_tile) {
            cell = new_tile;
            ++changed;
        }
    return changed;
}

void copy_map_block(map_rect cells)
{
    // Small blocks still take a whole COPY_SIZE square, so the clipboard
    // holds the cells around the block as well; larger ones take all of it.
    const int width = std::max(COPY_SIZE, cells.x2 - cells.x1 + 1);
    const int height = std::max(COPY_SIZE, cells.y2 - cells.y1 + 1);
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j) {
            const cell_pos src{cells.x1 + j, cells.y1 + i};
            if (cell_in_map(src))
                clip_cells[cell_index(j, i)] = map_cells[cell_index(src.x, src.y)];
        }
    clip_dx = cells.x2 - cells.x1;
    clip_dy = cells.y2 - cells.y1;
}

void paste_clip_at(int mx, int my)
{
    const int last_dx = std::min(clip_dx, MAP_SIZE - 1);
    const int last_dy = std::min(clip_dy, MAP_SIZE - 1);
    for (int i = 0; i <= last_dy; ++i)
        for (int j = 0; j <= last_dx; ++j) {
            const cell_pos dst{mx + j, my + i};
            if (cell_in_map(dst))
                map_cells[cell_index(dst.x, dst.y)] = clip_cells[cell_index(j, i)];
        }
}
