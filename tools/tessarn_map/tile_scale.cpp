#include "tools/tessarn_map/tile_scale.h"

#include <algorithm>
#include <cstring>
#include <vector>

static bool enlarges_whole(int side) { return side <= TILE_IMAGE_PX && TILE_IMAGE_PX % side == 0; }

tile_filter filter_for(int w, int h)
{
    if (w == TILE_IMAGE_PX && h == TILE_IMAGE_PX)
        return tile_filter::none;
    return enlarges_whole(w) && enlarges_whole(h) ? tile_filter::nearest : tile_filter::area_average;
}

const char *filter_name(tile_filter filter)
{
    switch (filter) {
    case tile_filter::nearest:
        return "nearest neighbour";
    case tile_filter::area_average:
        return "area average";
    case tile_filter::none:
        break;
    }
    return "none";
}

static void copy_rows(const uint8_t *pixels, int stride, uint8_t *out)
{
    for (int y = 0; y < TILE_IMAGE_PX; ++y)
        std::memcpy(out + y * TILE_IMAGE_PX * PIXEL_BYTES, pixels + size_t(y) * stride, TILE_IMAGE_PX * PIXEL_BYTES);
}

// Each new pixel takes the source pixel its top-left corner falls on.
static void nearest(const uint8_t *pixels, int w, int h, int stride, uint8_t *out)
{
    int from_x[TILE_IMAGE_PX];
    for (int x = 0; x < TILE_IMAGE_PX; ++x)
        from_x[x] = x * w / TILE_IMAGE_PX * PIXEL_BYTES;
    for (int y = 0; y < TILE_IMAGE_PX; ++y) {
        const uint8_t *row = pixels + size_t(y * h / TILE_IMAGE_PX) * stride;
        for (int x = 0; x < TILE_IMAGE_PX; ++x, out += PIXEL_BYTES)
            std::memcpy(out, row + from_x[x], PIXEL_BYTES);
    }
}

// Weights of the source pixels under each of the TILE_IMAGE_PX new pixels
// along one axis, in units where a source pixel is TILE_IMAGE_PX wide and a
// new pixel side wide: each new pixel's weights add up to side.
struct axis_weight {
    int from;   // source pixel
    int weight; // how much of the new pixel it covers
};

static std::vector<std::vector<axis_weight>> weights_along(int side)
{
    std::vector<std::vector<axis_weight>> weights(TILE_IMAGE_PX);
    for (int i = 0; i < TILE_IMAGE_PX; ++i) {
        const int start = i * side, end = start + side;
        for (int j = start / TILE_IMAGE_PX; j * TILE_IMAGE_PX < end; ++j) {
            const int lo = std::max(start, j * TILE_IMAGE_PX), hi = std::min(end, (j + 1) * TILE_IMAGE_PX);
            weights[i].push_back({j, hi - lo});
        }
    }
    return weights;
}

static void area_average(const uint8_t *pixels, int w, int h, int stride, uint8_t *out)
{
    const auto across = weights_along(w), down = weights_along(h);
    // Columns first: h rows of TILE_IMAGE_PX sums, each weighing w in all.
    std::vector<int> rows(size_t(h) * TILE_IMAGE_PX * PIXEL_BYTES, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < TILE_IMAGE_PX; ++x)
            for (const axis_weight &a : across[x])
                for (int c = 0; c < PIXEL_BYTES; ++c)
                    rows[(size_t(y) * TILE_IMAGE_PX + x) * PIXEL_BYTES + c] +=
                        a.weight * pixels[size_t(y) * stride + a.from * PIXEL_BYTES + c];
    const int total = w * h;
    for (int y = 0; y < TILE_IMAGE_PX; ++y)
        for (int x = 0; x < TILE_IMAGE_PX; ++x)
            for (int c = 0; c < PIXEL_BYTES; ++c) {
                int sum = 0;
                for (const axis_weight &d : down[y])
                    sum += d.weight * rows[(size_t(d.from) * TILE_IMAGE_PX + x) * PIXEL_BYTES + c];
                *out++ = uint8_t((sum + total / 2) / total);
            }
}

void scale_tile(const uint8_t *pixels, int w, int h, int stride, tile_filter filter, uint8_t *out)
{
    if (filter == tile_filter::area_average)
        area_average(pixels, w, h, stride, out);
    else if (filter == tile_filter::nearest)
        nearest(pixels, w, h, stride, out);
    else
        copy_rows(pixels, stride, out);
}
