// The two floating windows, drawn as the last steps of draw_frame.
#pragma once

void draw_radar(int origin_x, int origin_y);
void draw_panel();
