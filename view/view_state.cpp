/*
 * Holds the view's shared state as plain globals and derives cell sizes, scroll limits and map
 * cells from it. The limits and the clipping follow the level open at the time of the call, so
 * nothing here needs updating when the level changes. Notices are kept apart, as a text with a
 * time at which it expires.
 */
#include "view/view_state.h"

#include <algorithm>
#include <chrono>
#include <cstring>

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
bool palette_shown = false;
int palette_page = 0;
int palette_left = 0;
int palette_hover = -1;
object_drag_view object_drag{};
bool palette_dragging = false;
sheet_spot palette_drag_from{0, 0};
sheet_spot palette_drag_to{0, 0};
bool palette_terrains = false;
int terrain_page = 0;
bool objects_shown = false;

static notice_view notice{};            // the last notice shown; none before the first
static int64_t notice_until_ms = 0;     // steady clock ms at which it leaves the screen; 0 before any

void reset_editor()
{
    reset_map_state();
    panel_x = 0;
    panel_y = 0;
    radar_x = RADAR_START_X;
    radar_y = RADAR_START_Y;
}

int cell_px() { return zoom_cell_px(zoom_mode); }
int view_cols() { return zoom_view_cols(zoom_mode); }
int view_rows() { return zoom_view_rows(zoom_mode); }
// A level narrower than the view gives 0: 10 columns in a view of 16 would otherwise give -6.
int max_view_x() { return std::max(0, current_level().width - view_cols()); }
int max_view_y() { return std::max(0, current_level().height - view_rows()); }

// The selection counts view cells, so once the view moves it would mark other map cells.
void scroll_view(int dx, int dy)
{
    // Nothing is clamped here; the caller picks steps that keep the origin within its limits.
    view_x += dx;
    view_y += dy;
    // This one field marks the lack of a selection; the other three keep their old values.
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
    // With view_x 84, view columns 1 to 5 become map columns 85 to 89.
    cells = {std::max(0, view_x + sel_x1), std::max(0, view_y + sel_y1),
             std::min(lv.width - 1, view_x + sel_x2), std::min(lv.height - 1, view_y + sel_y2)};
    return true;
}

static int64_t steady_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void show_notice(const char *text)
{
    // The count is saved before the reset clears it, so it goes up with each notice, even when the
    // text repeats.
    const uint32_t shown = notice.shown + 1;
    notice = {};
    notice.shown = shown;
    std::strncpy(notice.text, text, NOTICE_MAX_CHARS);
    notice_until_ms = steady_ms() + NOTICE_MS;
}

bool notice_showing() { return steady_ms() < notice_until_ms; }

notice_view notice_now() { return notice; }
