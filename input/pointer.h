// The pointer in the editor's own 640 x 480 pixels, as the pass sees it
// (input/press_latch.h): read afresh at each call as the library's mouse
// handler leaves it, but where the press this pass took was made; on an
// enlarged screen every screen pixel of a frame pixel's block reads as
// that pixel.
#pragma once

constexpr int LEFT_BUTTON_ONLY = 1;    // pointer_buttons() with the left button alone down
constexpr int RIGHT_BUTTON_ONLY = 2;   // pointer_buttons() with the right button alone down
constexpr int MIDDLE_BUTTON_ONLY = 4;  // pointer_buttons() with the middle button alone down

int pointer_x();
int pointer_y();
int pointer_buttons();  // the library's button bits: 1 left, 2 right, 4 middle

// The wheel, read once a pass by the frame loop: wheel_notches() gives the
// notches turned since the pass before, away from the user positive, the
// same to every reader in the pass (the view's scroll and zoom, a mode's step).
void read_wheel();
int wheel_notches();
