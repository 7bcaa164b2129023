#include "map/map_edit.h"

bool paint_at(cell_pos c, int tile)
{
    if (!cell_in_map(c))
        return false;
    map_cells[cell_index(c.x, c.y)] = static_cast<uint16_t>(tile);
    return true;
}

bool pick_at(cell_pos c)
{
    if (!cell_in_map(c))
        return false;
    current_tile = map_cells[cell_index(c.x, c.y)];
    return true;
}
