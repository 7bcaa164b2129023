#include "map/map_grid.h"

#include <algorithm>
#include <cstdint>

#include "map/editor_state.h"

void fill_map(int tile)
{
    std::fill(map_cells, map_cells + MAP_CELLS, static_cast<uint16_t>(tile));
}

// First and last map index of a selected span, clipped to the map. The
// span may end up empty (last < first) when it lies wholly off the map.
struct span {
    int first;
    int last;
};

static span clipped_span(int view_origin, int sel_first, int sel_last)
{
    return {std::max(0, view_origin + sel_first), std::min(MAP_SIZE - 1, view_origin + sel_last)};
}

void copy_block()
{
    if (sel_x1 == NO_SELECTION)
        return;
    const span cols = clipped_span(view_x, sel_x1, sel_x2);
    const span rows = clipped_span(view_y, sel_y1, sel_y2);
    // Small selections still take a whole COPY_SIZE square, so the clipboard
    // holds the cells around the block as well; larger ones take all of it.
    const int width = std::max(COPY_SIZE, cols.last - cols.first + 1);
    const int height = std::max(COPY_SIZE, rows.last - rows.first + 1);
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j) {
            const cell_pos src{cols.first + j, rows.first + i};
            if (cell_in_map(src))
                clip_cells[cell_index(j, i)] = map_cells[cell_index(src.x, src.y)];
        }
    clip_dx = cols.last - cols.first;
    clip_dy = rows.last - rows.first;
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
