// The tool panel's buttons and the dragging of both windows. Each call
// holds the program until the left button is released.
#pragma once

void panel_click();
void drag_radar();
