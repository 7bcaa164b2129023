#include "input/object_input.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "input/held_keys.h"
#include "input/input_mode.h"
#include "input/level_form_input.h"
#include "input/pointer.h"
#include "input/quit_request.h"
#include "map/object_edit.h"
#include "map/open_level.h"
#include "view/frame_view.h"
#include "view/overlay_state.h"
#include "view/radar_panel.h"
#include "view/view_state.h"

namespace {

object_ref dragged;            // the object the press began on; none: a new object is drawn
int press_x = 0, press_y = 0;  // frame pixel of the press
int last_x = 0, last_y = 0;    // frame pixel of the pointer at the drag's last pass with the button down

bool inside(int x, int y, int x1, int y1, int x2, int y2) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }

bool pointer_over_cells()
{
    const int x = pointer_x(), y = pointer_y(), s = cell_px();
    return inside(x, y, 0, 0, view_cols() * s - 1, view_rows() * s - 1) &&
           !inside(x, y, panel_x, panel_y, panel_x + PANEL_W - 1, panel_y + PANEL_H - 1) &&
           !inside(x, y, radar_x, radar_y - RADAR_TITLE_H, radar_x + RADAR_TITLE_W - 1, radar_y + RADAR_PX - 1);
}

// The level's pixels, across and down, of one frame pixel at this zoom.
double level_px_across() { return double(current_level().cell_w_px) / cell_px(); }
double level_px_down() { return double(current_level().cell_h_px) / cell_px(); }

// The level pixel under frame pixel (x, y).
object_point level_point(int x, int y)
{
    return {(double(view_x) * cell_px() + x) * level_px_across(), (double(view_y) * cell_px() + y) * level_px_down()};
}

object_ref object_under_pointer()
{
    const object_point p = level_point(pointer_x(), pointer_y());
    return object_at(current_level(), p.x, p.y);
}

// What the frame shows of the drag: the rectangle drawn, or the moved object's box.
void show_drag(int x, int y)
{
    object_drag = {1, object_found(dragged), dragged.layer, dragged.index, press_x, press_y, x, y};
}

void finish_drag(int x, int y)
{
    object_drag = object_drag_view{};
    level &lv = current_level();
    const bool moved = std::abs(x - press_x) >= CLICK_SLOP_PX || std::abs(y - press_y) >= CLICK_SLOP_PX;
    const object_point a = level_point(press_x, press_y), b = level_point(x, y);
    if (object_found(dragged)) {
        if (moved)
            move_object(lv, dragged, b.x - a.x, b.y - a.y);
        return;
    }
    level_object o;
    o.x = moved ? std::min(a.x, b.x) : a.x;
    o.y = moved ? std::min(a.y, b.y) : a.y;
    o.shape = moved ? object_shape::rectangle : object_shape::point;
    o.width = moved ? std::abs(b.x - a.x) : 0;
    o.height = moved ? std::abs(b.y - a.y) : 0;
    place_object(lv, o);
}

bool drag_step()
{
    if (quit_requested()) {
        object_drag = object_drag_view{};
        return false;
    }
    if (pointer_buttons() == LEFT_BUTTON_ONLY) {
        last_x = pointer_x();
        last_y = pointer_y();
        show_drag(last_x, last_y);
        return true;
    }
    finish_drag(last_x, last_y);
    return false;
}

const input_mode OBJECT_DRAG = {drag_step, mode_frame::composed, true};

}  // namespace

bool objects_on_map() { return objects_shown; }

bool pointer_takes_objects()
{
    return objects_shown && pointer_buttons() == LEFT_BUTTON_ONLY && !shift_held() && !ctrl_held() &&
           pointer_over_cells();
}

void press_on_objects()
{
    press_x = last_x = pointer_x();
    press_y = last_y = pointer_y();
    dragged = object_under_pointer();
    show_drag(press_x, press_y);
    begin_mode(OBJECT_DRAG);
}

bool delete_object_key()
{
    return pointer_over_cells() && remove_object(current_level(), object_under_pointer());
}

bool name_object_key()
{
    const level_object *o = object_of(current_level(), object_under_pointer());
    return pointer_over_cells() && o && open_object_form(*o);
}
