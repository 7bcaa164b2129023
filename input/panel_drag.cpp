#include "input/panel_drag.h"

#include <cstdint>

#include "input/commands.h"
#include "input/input_mode.h"
#include "input/notice_wait.h"
#include "input/pointer.h"
#include "input/quit_request.h"
#include "input/tile_steps.h"
#include "map/open_level.h"
#include "map/map_grid.h"
#include "view/art_layout.h"
#include "view/frame_state.h"
#include "view/radar_panel.h"
#include "view/view_state.h"

namespace {

// a < v < b: the pointer tests of both windows are strict.
bool strictly_between(int a, int v, int b) { return a < v && v < b; }

// A window the pointer can drag, with the range its corner stays in.
struct draggable {
    int32_t *x;
    int32_t *y;
    int min_x, max_x, min_y, max_y;
};

// The panel may touch every screen edge; the radar keeps its title bar on
// the screen and stops short of the right and bottom edges.
const draggable PANEL_WINDOW = {&panel_x, &panel_y, 0, SCREEN_W_PX - PANEL_W, 0, SCREEN_H_PX - PANEL_H};
const draggable RADAR_WINDOW = {&radar_x, &radar_y, RADAR_MIN_X, RADAR_MAX_X, RADAR_MIN_Y, RADAR_MAX_Y};

int limited(int v, int lo, int hi)
{
    if (v > hi)
        v = hi;
    if (v < lo)
        v = lo;
    return v;
}

// The waits and drags also end when the run is to end.
bool left_button_held() { return pointer_buttons() == LEFT_BUTTON_ONLY && !quit_requested(); }

// Shows the picture of the pass in which the press began until the release.
const input_mode BUTTON_HELD = {left_button_held, mode_frame::unchanged, true};

const draggable *dragged = nullptr;  // the window being dragged
int grab_dx = 0;                     // window corner minus pointer at the press, pixels
int grab_dy = 0;

// The window keeps the offset of the press; while a limit holds it, the
// pointer moves on alone and is followed again when it comes back.
bool follow_pointer()
{
    if (!left_button_held())
        return false;
    *dragged->x = limited(pointer_x() + grab_dx, dragged->min_x, dragged->max_x);
    *dragged->y = limited(pointer_y() + grab_dy, dragged->min_y, dragged->max_y);
    return true;
}

const input_mode DRAGGING = {follow_pointer, mode_frame::composed, true};

void drag_window(const draggable &w)
{
    dragged = &w;
    grab_dx = *w.x - pointer_x();
    grab_dy = *w.y - pointer_y();
    begin_mode(DRAGGING);
}

command_run buttons;  // this press's run over the panel's buttons

// A notice holds the tests in the middle; the buttons after it are tested
// once it is gone, with the pointer where it is then.
void test_buttons()
{
    if (!run_commands(buttons, test_buttons))
        return;
    if (buttons.acted)
        begin_mode(BUTTON_HELD);
    else
        drag_window(PANEL_WINDOW);
}

}  // namespace

bool panel_window_at(int x, int y)
{
    return strictly_between(panel_x, x, panel_x + PANEL_W) && strictly_between(panel_y, y, panel_y + PANEL_H);
}

bool radar_title_at(int x, int y)
{
    return strictly_between(radar_x, x, radar_x + RADAR_PX) &&
           strictly_between(radar_y - RADAR_TITLE_H, y, radar_y - 1);
}

bool pointer_in_panel_window() { return panel_window_at(pointer_x(), pointer_y()); }

bool pointer_on_radar_title() { return radar_title_at(pointer_x(), pointer_y()); }

void panel_click()
{
    buttons = start_commands(command_place::panel, command_pace::once_per_press);
    test_buttons();
}

bool panel_tile_up() { return step_tile(1, tile_reach::tile_keys); }

bool panel_tile_down() { return step_tile(-1, tile_reach::tile_keys); }

bool panel_save()
{
    save_map_with_notice();
    return true;
}

bool panel_load()
{
    load_map_with_notice();
    return true;
}

bool panel_fill()
{
    fill_map(current_level(), current_layer, brush_cell());
    return true;
}

bool panel_grid()
{
    grid_flag = grid_flag == GRID_SHOWN ? GRID_HIDDEN : GRID_SHOWN;
    return true;
}

void drag_radar()
{
    if (pointer_on_radar_title())
        drag_window(RADAR_WINDOW);
    else
        begin_mode(BUTTON_HELD);
}
