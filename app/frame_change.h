// Whether a frame would show anything new: the composed frame and the
// pointer drawn over it, against the frame last presented. A frame the
// same in every pixel and pointer need not reach the screen again.
#pragma once
#include <allegro.h>

// True if frame, with the pointer at (x, y), differs from the frame last
// presented (or none was); it is then taken as the last presented.
bool frame_is_new(const BITMAP *frame, int x, int y);

// Something other than a frame drew on the screen (a notice, the start-up
// lines): the next frame is new whatever it shows.
void forget_presented_frame();
