// Composes one frame of the editor in buffer. Called by the frame loop and
// by the inner loops of the block selection and the window drags.
#pragma once

void draw_frame();
void draw_view(int origin_x, int origin_y);
void draw_selection();
void draw_grid();
