// The pointer in the editor's own 640 x 480 pixels, read afresh at each
// call as the library's mouse handler leaves it.
#pragma once

constexpr int LEFT_BUTTON_ONLY = 1;   // pointer_buttons() with the left button alone down
constexpr int RIGHT_BUTTON_ONLY = 2;  // pointer_buttons() with the right button alone down

int pointer_x();
int pointer_y();
int pointer_buttons();  // the library's button bits: 1 left, 2 right, 4 middle
