// The tool panel's buttons and the dragging of both windows. Each call
// holds the program until the left button is released.
#pragma once

constexpr int LEFT_BUTTON_ONLY = 1;   // mouse_b with the left button alone down
constexpr int RIGHT_BUTTON_ONLY = 2;  // mouse_b with the right button alone down

// The grab zones, tested against the pointer as it is at the call; both
// leave out the outermost pixel rows and columns on their strict sides.
bool pointer_in_panel_window();
bool pointer_on_radar_title();

void panel_click();
void drag_radar();
