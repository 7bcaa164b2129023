/*
 * Holds the brush, the current layer and the clipboard as globals shared by the editing code.
 * reset_map_state comes before any use of the clipboard, as clip_dx starts at 0, which means one
 * column.
 */
#include "map/editor_state.h"

#include <algorithm>

int32_t current_tile = 0;
int32_t brush_terrain = NO_TERRAIN;
cell_t brush_flips = 0;
bool brush_erases = false;
stamp brush_stamp;
random_set brush_random;
uint64_t random_state = 0;
int current_layer = 0;
cell_t clip_cells[CLIP_SIDE * CLIP_SIDE];
int32_t clip_dx = 0;
int32_t clip_dy = 0;

void reset_map_state() { clip_dx = CLIP_EMPTY; }

void clamp_current_layer(const level &lv)
{
    // The lower bound is applied last, so a level without layers gives 0, not -1.
    current_layer = std::max(0, std::min(current_layer, int(lv.layers.size()) - 1));
}

cell_t brush_cell() { return brush_erases ? CELL_EMPTY : tile_cell(current_tile) | brush_flips; }

void end_brush_patterns()
{
    brush_stamp = stamp{};
    brush_random = random_set{};
}

void take_brush_from(cell_t cell)
{
    brush_terrain = NO_TERRAIN;
    end_brush_patterns();
    brush_erases = cell_empty(cell);
    if (brush_erases)
        return;
    current_tile = tile_of(cell);
    brush_flips = cell & CELL_FLIPS;
}
