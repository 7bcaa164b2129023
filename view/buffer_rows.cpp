/*
 * XORs clipped rectangles into the frame's 16-bit rows. Drawing the same one twice restores the
 * pixels.
 */
#include "view/buffer_rows.h"

#include <algorithm>
#include <utility>

static_assert(SCREEN_DEPTH == 16, "rows are written as 16-bit pixels");

// The clip rectangle's cr and cb lie one past the last pixel, hence the - 1 for an inclusive span.
pixel_span clip_columns(int x1, int x2) { return {std::max(x1, buffer->cl), std::min(x2, buffer->cr - 1)}; }

pixel_span clip_rows(int y1, int y2) { return {std::max(y1, buffer->ct), std::min(y2, buffer->cb - 1)}; }

// Does no clipping: xs must already lie inside the row.
void xor_span(uint16_t *row, pixel_span xs, int colour)
{
    const uint16_t bits = static_cast<uint16_t>(colour);
    for (int x = xs.first; x <= xs.last; ++x)
        row[x] ^= bits;
}

void xor_rect(int x1, int y1, int x2, int y2, int colour)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    const pixel_span xs = clip_columns(x1, x2);
    const pixel_span ys = clip_rows(y1, y2);
    if (xs.empty() || ys.empty())
        return;
    for (int y = ys.first; y <= ys.last; ++y)
        xor_span(buffer_row(y), xs, colour);
}
