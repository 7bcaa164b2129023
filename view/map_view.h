// Composes one frame of the editor in buffer from what the frame shows.
// Called by the frame loop, in every pass that composes a frame.
#pragma once
#include "view/frame_view.h"

constexpr int GRID_LAST_Y = 440;       // lowest horizontal grid line may lie here
constexpr int GRID_LAST_X = 600;       // rightmost vertical grid line may lie here
constexpr int TILE_NUMBER_X = 7;       // current tile number under the view's tiles
constexpr int TILE_NUMBER_Y = 132;

// All the frame loops need of the buffer before draw_frame: what the view's
// tiles will not cover set to 0, so the frame is as on a cleared buffer.
void clear_frame_background(const frame_view &v);
void draw_frame(const frame_view &v);
void draw_view(const frame_view &v);       // the tiles only: every visible layer (view_layers.cpp)
void draw_selection(const frame_view &v);  // XOR, whatever the drawing mode
void draw_grid(const frame_view &v);       // XOR, whatever the drawing mode
