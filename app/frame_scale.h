// The frame enlarged by a whole number: each pixel of a 16-bit memory
// bitmap becomes an n x n block of another. One row is widened pixel by
// pixel, the other n - 1 rows of its block are copies of it, so the cost
// stays near one plain copy of the enlarged frame.
#pragma once
#include <allegro.h>

// dst must be a 16-bit memory bitmap at least n times src's size; n 1 to 4.
void scale_frame(BITMAP *src, BITMAP *dst, int n);
