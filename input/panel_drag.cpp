#include "input/panel_drag.h"

#include <allegro.h>

#include <cstdint>

#include "app/frame_present.h"
#include "input/quit_request.h"
#include "map/editor_state.h"
#include "map/map_grid.h"
#include "view/art_layout.h"
#include "view/file_notice.h"
#include "view/frame_state.h"
#include "view/map_view.h"
#include "view/radar_panel.h"

namespace {

// a < v < b: the pointer tests of both windows are strict.
bool strictly_between(int a, int v, int b) { return a < v && v < b; }

// A button's rectangle is relative to the panel's corner, borders included.
bool pointer_on_button(const art_rect &r)
{
    return panel_x + r.x1 <= mouse_x && mouse_x <= panel_x + r.x2 &&
           panel_y + r.y1 <= mouse_y && mouse_y <= panel_y + r.y2;
}

// Each action reports whether it counts as a button press.
bool step_tile_up()
{
    if (current_tile >= MAX_TILE_STEP)
        return false;
    ++current_tile;
    return true;
}

bool step_tile_down()
{
    if (current_tile <= 0)
        return false;
    --current_tile;
    return true;
}

bool press_save() { save_map(); return true; }
bool press_load() { load_map(); return true; }
bool press_fill() { fill_map(current_tile); return true; }

bool press_grid()
{
    grid_flag = grid_flag == GRID_SHOWN ? GRID_HIDDEN : GRID_SHOWN;
    return true;
}

struct panel_button {
    art_rect area;
    bool (*action)();
};

// In the order they are tested.
constexpr panel_button PANEL_BUTTONS[] = {
    {PANEL_TILE_UP, step_tile_up},
    {PANEL_TILE_DOWN, step_tile_down},
    {PANEL_SAVE, press_save},
    {PANEL_LOAD, press_load},
    {PANEL_CLS, press_fill},
    {PANEL_GRID, press_grid},
};

// A window the pointer can drag, with the range its corner stays in.
struct draggable {
    int32_t *x;
    int32_t *y;
    int min_x, max_x, min_y, max_y;
};

// The panel may touch every screen edge; the radar keeps its title bar on
// the screen and stops short of the right and bottom edges.
const draggable PANEL_WINDOW = {&panel_x, &panel_y, 0, SCREEN_W_PX - PANEL_W, 0, SCREEN_H_PX - PANEL_H};
const draggable RADAR_WINDOW = {&radar_x, &radar_y, 0, 535, 20, 375};

int limited(int v, int lo, int hi)
{
    if (v > hi)
        v = hi;
    if (v < lo)
        v = lo;
    return v;
}

// The waits and drags also end when the run is to end.
bool left_button_held() { return mouse_b == LEFT_BUTTON_ONLY && !quit_requested(); }

// Shows the picture of the pass in which the press began until the release.
void wait_for_release()
{
    while (left_button_held())
        present_frame();
}

// The window keeps the offset of the press; while a limit holds it, the
// pointer moves on alone and is followed again when it comes back.
void drag_window(const draggable &w)
{
    const int offset_x = *w.x - mouse_x;
    const int offset_y = *w.y - mouse_y;
    if (!left_button_held())
        return;
    while (left_button_held()) {
        *w.x = limited(mouse_x + offset_x, w.min_x, w.max_x);
        *w.y = limited(mouse_y + offset_y, w.min_y, w.max_y);
        clear(buffer);
        draw_frame();
        present_frame();
    }
}

}  // namespace

bool pointer_in_panel_window()
{
    return strictly_between(panel_x, mouse_x, panel_x + PANEL_W) &&
           strictly_between(panel_y, mouse_y, panel_y + PANEL_H);
}

bool pointer_on_radar_title()
{
    return strictly_between(radar_x, mouse_x, radar_x + RADAR_PX) &&
           strictly_between(radar_y - RADAR_TITLE_H, mouse_y, radar_y - 1);
}

void panel_click()
{
    bool pressed = false;
    for (const panel_button &button : PANEL_BUTTONS)
        if (pointer_on_button(button.area) && button.action())
            pressed = true;
    if (pressed)
        wait_for_release();
    else
        drag_window(PANEL_WINDOW);
}

void drag_radar()
{
    if (pointer_on_radar_title())
        drag_window(RADAR_WINDOW);
    else
        wait_for_release();
}
