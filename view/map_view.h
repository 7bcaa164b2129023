// Composes one frame of the editor in buffer. Called by the frame loop and
// by the inner loops of the block selection and the window drags.
#pragma once

constexpr int GRID_LAST_Y = 440;       // lowest horizontal grid line may lie here
constexpr int GRID_LAST_X = 600;       // rightmost vertical grid line may lie here
constexpr int TILE_NUMBER_X = 7;       // current tile number under the view's tiles
constexpr int TILE_NUMBER_Y = 132;

// All the frame loops need of the buffer before draw_frame: what the view's
// tiles will not cover set to 0, so the frame is as on a cleared buffer.
void clear_frame_background();
void draw_frame();
void draw_view(int origin_x, int origin_y);
void draw_selection();  // XOR, whatever the drawing mode
void draw_grid();       // XOR, whatever the drawing mode
