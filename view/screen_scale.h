// How the 640 x 480 frame lies on the screen when it is shown enlarged:
// each frame pixel an N x N block of screen pixels, the picture at the
// screen's top-left (the library centres a full-screen picture itself).
// Plain C++, no drawing.
#pragma once

constexpr int MAX_FRAME_SCALE = 4;       // largest --scale
constexpr int SCALE_AUTO = 0;            // --scale auto: the largest scale that fits
// Room a window leaves on the desktop for its panels and the window's own decorations, px a side.
constexpr int WINDOW_ROOM_W_PX = 80;
constexpr int WINDOW_ROOM_H_PX = 120;

extern int frame_scale;  // screen pixels a side per frame pixel, 1..MAX_FRAME_SCALE; 1 shows the frame as it is

// The frame pixel over screen pixel `screen_px` at the given scale, on an
// axis of `frame_extent` frame pixels. At scale 1 the library's pointer is
// already in frame pixels and passes through unchanged.
int frame_px_at(int screen_px, int scale, int frame_extent);
// The largest scale, 1 to MAX_FRAME_SCALE, at which a frame of frame_w x
// frame_h fits in room_w x room_h; 1 when even that does not fit.
int largest_fitting_scale(int room_w, int room_h, int frame_w, int frame_h);
