#include "input/wheel_pan.h"

#include "input/held_keys.h"
#include "input/input_mode.h"
#include "input/pointer.h"
#include "input/view_steps.h"
#include "view/view_state.h"

namespace {

// Notches away from the user scroll up (or left), towards the user down (or right).
void wheel_step(int notches)
{
    if (ctrl_held())
        set_zoom(notches > 0 ? ZOOM_NEAR : ZOOM_FAR, {true, pointer_x(), pointer_y()});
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

const input_mode PANNING = {pan_step, mode_frame::composed, true};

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

void handle_wheel_and_pan()
{
    if (wheel_notches() != 0 && !(wheel_taken_elsewhere && wheel_taken_elsewhere()))
        wheel_step(wheel_notches());
    if (pointer_buttons() == MIDDLE_BUTTON_ONLY)
        begin_pan();
}
