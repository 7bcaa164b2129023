// The tool panel's buttons and the dragging of both windows. Each starts
// a mode that holds the passes until the left button is released.
#pragma once
#include "input/pointer.h"

// The grab zones, tested against the pointer as it is at the call; both
// leave out the outermost pixel rows and columns on their strict sides.
bool pointer_in_panel_window();
bool pointer_on_radar_title();
bool panel_window_at(int x, int y);  // the same tests at screen pixel (x, y)
bool radar_title_at(int x, int y);

void panel_click();
void drag_radar();
