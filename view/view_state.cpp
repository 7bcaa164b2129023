#include "view/view_state.h"

#include <algorithm>

#include "map/open_level.h"
#include "view/art_layout.h"

int32_t view_x = 0;
int32_t view_y = 0;
int32_t zoom_mode = ZOOM_FAR;
int32_t grid_flag = GRID_SHOWN;
int16_t sel_x1 = 1;
int16_t sel_y1 = 1;
int16_t sel_x2 = 5;
int16_t sel_y2 = 5;
int32_t panel_x = 0;
int32_t panel_y = 0;
int32_t radar_x = 0;
int32_t radar_y = 0;

void reset_editor()
{
    reset_map_state();
    panel_x = 0;
    panel_y = 0;
    radar_x = RADAR_START_X;
    radar_y = RADAR_START_Y;
}

int cell_px() { return zoom_mode == ZOOM_NEAR ? NEAR_CELL_PX : FAR_CELL_PX; }
int view_cols() { return zoom_mode == ZOOM_NEAR ? 16 : 31; }
int view_rows() { return zoom_mode == ZOOM_NEAR ? 11 : 21; }
int max_view_x() { return std::max(0, current_level().width - view_cols()); }
int max_view_y() { return std::max(0, current_level().height - view_rows()); }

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

bool selected_cells(map_rect &cells)
{
    if (sel_x1 == NO_SELECTION)
        return false;
    const level &lv = current_level();
    cells = {std::max(0, view_x + sel_x1), std::max(0, view_y + sel_y1),
             std::min(lv.width - 1, view_x + sel_x2), std::min(lv.height - 1, view_y + sel_y2)};
    return true;
}
