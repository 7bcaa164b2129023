#include "view/tile_colours.h"

#include <allegro.h>

#include <vector>

#include "view/art_layout.h"
#include "view/tile_image.h"

namespace {

constexpr int32_t NOT_MADE = -1;  // a colour not worked out yet

std::vector<int32_t> colours;     // tile n's colour at [n], the placeholder's last; NOT_MADE until asked for
unsigned made_for = 0;            // tile_images_version() the colours belong to
bool made_any = false;            // colours were sized for some set

// Sums of each channel in its own bits, rounded to the nearest.
uint16_t mean_colour(BITMAP *image)
{
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < image->h; ++y) {
        const uint16_t *row = reinterpret_cast<const uint16_t *>(image->line[y]);
        for (int x = 0; x < image->w; ++x) {
            if (row[x] == MASK_COLOUR)
                continue;
            r += row[x] >> 11;
            g += (row[x] >> 5) & 0x3f;
            b += row[x] & 0x1f;
            ++n;
        }
    }
    if (n == 0)
        return uint16_t(MASK_COLOUR);
    return uint16_t(((r + n / 2) / n) << 11 | ((g + n / 2) / n) << 5 | ((b + n / 2) / n));
}

}  // namespace

uint16_t tile_colour(int tile)
{
    const int count = tile_image_count();
    if (!made_any || made_for != tile_images_version()) {
        colours.assign(size_t(count) + 1, NOT_MADE);
        made_for = tile_images_version();
        made_any = true;
    }
    const int n = tile < 0 || tile >= count ? count : tile;
    if (colours[n] == NOT_MADE)
        colours[n] = mean_colour(n < count ? tile_image(tile) : tile_placeholder());
    return uint16_t(colours[n]);
}
