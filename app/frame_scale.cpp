#include "app/frame_scale.h"

#include <cstdint>
#include <cstring>

namespace {

// Two, three or four copies of each pixel, written a 32- or 64-bit word at a time.
// (memcpy of one word keeps the compiler free of aliasing doubts and costs nothing).
void widen_by_2(const uint16_t *src, int w, uint16_t *dst)
{
    for (int x = 0; x < w; ++x) {
        const uint32_t pair = uint32_t(src[x]) * 0x00010001u;
        std::memcpy(dst + 2 * x, &pair, sizeof pair);
    }
}

// Three copies of a pixel fit no word; the plain loop is the fastest form the compiler is given.
void widen_by_3(const uint16_t *src, int w, uint16_t *dst)
{
    for (int x = 0; x < w; ++x, dst += 3)
        dst[0] = dst[1] = dst[2] = src[x];
}

void widen_by_4(const uint16_t *src, int w, uint16_t *dst)
{
    for (int x = 0; x < w; ++x) {
        const uint64_t four = uint64_t(src[x]) * 0x0001000100010001ull;
        std::memcpy(dst + 4 * x, &four, sizeof four);
    }
}

void widen_row(const uint16_t *src, int w, uint16_t *dst, int n)
{
    switch (n) {
    case 2:
        widen_by_2(src, w, dst);
        break;
    case 3:
        widen_by_3(src, w, dst);
        break;
    case 4:
        widen_by_4(src, w, dst);
        break;
    default:
        std::memcpy(dst, src, size_t(w) * sizeof *src);
    }
}

}  // namespace

void scale_frame(BITMAP *src, BITMAP *dst, int n)
{
    const size_t row_bytes = size_t(src->w) * n * sizeof(uint16_t);
    for (int y = 0; y < src->h; ++y) {
        uint16_t *first = reinterpret_cast<uint16_t *>(dst->line[y * n]);
        widen_row(reinterpret_cast<const uint16_t *>(src->line[y]), src->w, first, n);
        for (int copy = 1; copy < n; ++copy)
            std::memcpy(dst->line[y * n + copy], first, row_bytes);
    }
}
