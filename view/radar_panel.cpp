#include "view/radar_panel.h"

void draw_radar(int, int) {}
void draw_panel() {}
