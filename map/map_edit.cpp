/*
 * Paints or picks a single cell after checking that it lies in the level, and lists the cells
 * along a line.
 */
#include "map/map_edit.h"

#include <cstdlib>

bool paint_at(level &lv, int layer, cell_pos c, cell_t cell)
{
    if (!cell_in_level(lv, c))
        return false;
    set_level_cell(lv, layer, cell_index(lv, c.x, c.y), cell);
    return true;
}

bool pick_at(const level &lv, int layer, cell_pos c)
{
    if (!cell_in_level(lv, c))
        return false;
    take_brush_from(level_cell(lv, layer, c));
    return true;
}

// Bresenham's walk: one cell per step along the longer axis.
std::vector<cell_pos> cells_on_line(cell_pos a, cell_pos b)
{
    // dy is kept negative, so err weighs both axes in one sum. From (0,0) to (3,1) err starts at
    // 2, and the walk gives (0,0), (1,0), (2,1), (3,1).
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    std::vector<cell_pos> cells;
    int err = dx + dy;
    for (cell_pos c = a;; ) {
        cells.push_back(c);
        if (c.x == b.x && c.y == b.y)
            return cells;
        const int twice = 2 * err;
        if (twice >= dy) {
            err += dy;
            c.x += sx;
        }
        if (twice <= dx) {
            err += dx;
            c.y += sy;
        }
    }
}
