#include "view/map_view.h"

void draw_frame() {}
void draw_view(int, int) {}
void draw_selection() {}
void draw_grid() {}
