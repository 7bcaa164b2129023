// Drawing straight into the rows of the off-screen frame, for the parts of
// the frame that the library would draw pixel by pixel. Where a drawing's
// coordinates can leave the buffer it is clipped to the buffer's clip
// rectangle exactly as the library clips.
#pragma once
#include <cstdint>

#include "view/frame_state.h"

// Pixels first..last of one row or column, both included; empty when last < first.
struct pixel_span {
    int first, last;
    bool empty() const { return last < first; }
};

pixel_span clip_columns(int x1, int x2);  // x1 <= x2 expected
pixel_span clip_rows(int y1, int y2);     // y1 <= y2 expected
// The buffer is a memory bitmap of 16-bit pixels, so its rows are plain arrays; y inside it.
inline uint16_t *buffer_row(int y) { return reinterpret_cast<uint16_t *>(buffer->line[y]); }

void xor_span(uint16_t *row, pixel_span xs, int colour);
// As rectfill in XOR mode: corners in either order, both included, clipped.
void xor_rect(int x1, int y1, int x2, int y2, int colour);
