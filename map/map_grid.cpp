#include "map/map_grid.h"

#include <algorithm>

// The whole layer at once: the history keeps a copy of the layer as it was
// rather than each cell's change, which on a large level is many times faster.
void fill_map(level &lv, int layer, cell_t cell) { fill_level_layer(lv, layer, cell); }

void fill_block(level &lv, int layer, map_rect cells, cell_t cell)
{
    for (int x = std::max(0, cells.x1); x <= std::min(lv.width - 1, cells.x2); ++x)
        for (int y = std::max(0, cells.y1); y <= std::min(lv.height - 1, cells.y2); ++y)
            set_level_cell(lv, layer, cell_index(lv, x, y), cell);
}

int replace_cells(level &lv, int layer, cell_t from, cell_t to)
{
    if (from == to)
        return 0;
    const std::vector<cell_t> &now = lv.layers[layer].cells;
    const size_t changed = size_t(std::count(now.begin(), now.end(), from));
    if (changed > 0 && give_layer_whole(lv, changed)) {
        std::vector<cell_t> cells = now;
        std::replace(cells.begin(), cells.end(), from, to);
        set_level_layer(lv, layer, cells);
    } else {
        for (uint32_t i = 0; i < now.size(); ++i)
            if (now[i] == from)
                set_level_cell(lv, layer, i, to);
    }
    return int(changed);
}

void copy_map_block(const level &lv, int layer, map_rect cells)
{
    // Small blocks still take a whole COPY_SIZE square, so the clipboard
    // holds the cells around the block as well; larger ones take all of it.
    const int width = std::min(CLIP_SIDE, std::max(COPY_SIZE, cells.x2 - cells.x1 + 1));
    const int height = std::min(CLIP_SIDE, std::max(COPY_SIZE, cells.y2 - cells.y1 + 1));
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j) {
            const cell_pos src{cells.x1 + j, cells.y1 + i};
            if (cell_in_level(lv, src))
                clip_cells[clip_index(j, i)] = level_cell(lv, layer, src);
        }
    clip_dx = cells.x2 - cells.x1;
    clip_dy = cells.y2 - cells.y1;
}

void paste_clip_at(level &lv, int layer, int mx, int my)
{
    const int last_dx = std::min(clip_dx, CLIP_SIDE - 1);
    const int last_dy = std::min(clip_dy, CLIP_SIDE - 1);
    for (int i = 0; i <= last_dy; ++i)
        for (int j = 0; j <= last_dx; ++j) {
            const cell_pos dst{mx + j, my + i};
            if (cell_in_level(lv, dst))
                set_level_cell(lv, layer, cell_index(lv, dst.x, dst.y), clip_cells[clip_index(j, i)]);
        }
}
