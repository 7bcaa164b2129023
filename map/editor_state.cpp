#include "map/editor_state.h"

#include <algorithm>

uint16_t map_cells[MAP_CELLS];
int32_t view_x = 0;
int32_t view_y = 0;
int32_t zoom_mode = ZOOM_FAR;
int32_t current_tile = 0;
int32_t grid_flag = GRID_SHOWN;
int16_t sel_x1 = 1;
int16_t sel_y1 = 1;
int16_t sel_x2 = 5;
int16_t sel_y2 = 5;
uint16_t clip_cells[MAP_CELLS];
int32_t clip_dx = 0;
int32_t clip_dy = 0;
int32_t panel_x = 0;
int32_t panel_y = 0;
int32_t radar_x = 0;
int32_t radar_y = 0;

constexpr int RADAR_START_Y = 120;  // radar image top at start, below the panel and its title bar

void reset_editor()
{
    std::fill(map_cells, map_cells + MAP_CELLS, 0);
    clip_dx = CLIP_EMPTY;
    panel_x = 0;
    panel_y = 0;
    radar_x = 0;
    radar_y = RADAR_START_Y;
}

int cell_px() { return zoom_mode == ZOOM_NEAR ? NEAR_CELL_PX : FAR_CELL_PX; }
int view_cols() { return zoom_mode == ZOOM_NEAR ? 16 : 31; }
int view_rows() { return zoom_mode == ZOOM_NEAR ? 11 : 21; }
int max_view_x() { return MAP_SIZE - view_cols(); }
int max_view_y() { return MAP_SIZE - view_rows(); }

bool cell_in_map(cell_pos c)
{
    return c.x >= 0 && c.x < MAP_SIZE && c.y >= 0 && c.y < MAP_SIZE;
}

// The selection counts view cells, so once the view moves it would mark other map cells.
void scroll_view(int dx, int dy)
{
    view_x += dx;
    view_y += dy;
    sel_x1 = NO_SELECTION;
}

cell_pos cell_at(int px, int py)
{
    return {view_x + px / cell_px(), view_y + py / cell_px()};
}
