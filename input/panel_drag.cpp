#include "input/panel_drag.h"

void panel_click() {}
void drag_radar() {}
