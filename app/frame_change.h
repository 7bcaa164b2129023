// Whether a frame would show anything new: the composed frame and the
// pointer drawn over it, against the frame last presented. A frame the
// same in every pixel and pointer need not reach the screen again. The
// frame last presented is kept, for a notice to be drawn over it.
#pragma once
#include <allegro.h>

// True if frame, with the pointer at (x, y), differs from the frame last
// presented (or none was, or the screen no longer shows it); it is then
// taken as the last presented.
bool frame_is_new(const BITMAP *frame, int x, int y);

// Something went onto the screen over the last frame presented (a
// notice): the next frame is new whatever it shows. The last frame stays
// kept for presented_frame_into.
void forget_presented_frame();

// The frame last presented into picture, a bitmap of its size, with the
// pointer where it showed; false, leaving picture as it is, when no frame
// was presented.
bool presented_frame_into(BITMAP *picture);
