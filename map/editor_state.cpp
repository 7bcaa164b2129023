#include "map/editor_state.h"

#include <algorithm>

uint16_t map_cells[MAP_CELLS];
int32_t current_tile = 0;
uint16_t clip_cells[MAP_CELLS];
int32_t clip_dx = 0;
int32_t clip_dy = 0;

void reset_map_state()
{
    std::fill(map_cells, map_cells + MAP_CELLS, 0);
    clip_dx = CLIP_EMPTY;
}

bool cell_in_map(cell_pos c)
{
    return c.x >= 0 && c.x < MAP_SIZE && c.y >= 0 && c.y < MAP_SIZE;
}
