#include "input/pointer.h"

#include <allegro.h>

#include "input/press_latch.h"
#include "view/frame_state.h"
#include "view/screen_scale.h"

namespace {
int last_wheel = 0;   // mouse_z as read_wheel last saw it, notches
int pass_wheel = 0;   // notches turned during the last pass, + away from the user
}  // namespace

int pointer_x() { return frame_px_at(pass_mouse_x(), frame_scale, SCREEN_W_PX); }
int pointer_y() { return frame_px_at(pass_mouse_y(), frame_scale, SCREEN_H_PX); }
int pointer_buttons() { return pass_mouse_b(); }

void read_wheel()
{
    pass_wheel = mouse_z - last_wheel;
    last_wheel = mouse_z;
}

int wheel_notches() { return pass_wheel; }
