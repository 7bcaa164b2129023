#include "input/wheel_pan.h"

#include <algorithm>

#include "input/held_keys.h"
#include "input/input_mode.h"
#include "input/pointer.h"
#include "view/view_state.h"

namespace {

// Moves the origin to (x, y) within the bounds of the zoom in force; a
// move drops the selection as any scroll does.
void move_view_to(int x, int y)
{
    const int dx = std::clamp(x, 0, max_view_x()) - view_x;
    const int dy = std::clamp(y, 0, max_view_y()) - view_y;
    if (dx != 0 || dy != 0)
        scroll_view(dx, dy);
}

void zoom_at_pointer(int zoom)
{
    if (zoom == zoom_mode)
        return;
    const int old_cell = cell_px();
    zoom_mode = zoom;
    move_view_to(origin_keeping_cell(view_x, pointer_x(), old_cell, cell_px()),
                 origin_keeping_cell(view_y, pointer_y(), old_cell, cell_px()));
}

// Notches away from the user scroll up (or left), towards the user down (or right).
void wheel_step(int notches)
{
    if (ctrl_held())
        zoom_at_pointer(notches > 0 ? ZOOM_NEAR : ZOOM_FAR);
    else if (shift_held())
        move_view_to(view_x - notches, view_y);
    else
        move_view_to(view_x, view_y - notches);
}

int pan_from_x = 0;     // pointer where the pan began, frame px
int pan_from_y = 0;
int pan_view_x = 0;     // view origin when the pan began, map cells
int pan_view_y = 0;
int pan_cell = 0;       // cell side of the zoom the pan began in, px

// The map follows the pointer: a pointer moved a whole cell left moves the origin a cell right.
bool pan_step()
{
    if (pointer_buttons() != MIDDLE_BUTTON_ONLY)
        return false;
    move_view_to(pan_view_x + (pan_from_x - pointer_x()) / pan_cell,
                 pan_view_y + (pan_from_y - pointer_y()) / pan_cell);
    return true;
}

const input_mode PANNING = {pan_step, mode_frame::composed};

void begin_pan()
{
    pan_from_x = pointer_x();
    pan_from_y = pointer_y();
    pan_view_x = view_x;
    pan_view_y = view_y;
    pan_cell = cell_px();
    begin_mode(PANNING);
}

}  // namespace

bool (*wheel_taken_elsewhere)() = nullptr;  // null: the view takes every notch

int origin_keeping_cell(int origin, int px, int old_cell_px, int new_cell_px)
{
    return origin + px / old_cell_px - px / new_cell_px;
}

void handle_wheel_and_pan()
{
    if (wheel_notches() != 0 && !(wheel_taken_elsewhere && wheel_taken_elsewhere()))
        wheel_step(wheel_notches());
    if (pointer_buttons() == MIDDLE_BUTTON_ONLY)
        begin_pan();
}
