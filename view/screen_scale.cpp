/*
 * Whole-number scaling between screen and frame, where integer division drops the remainder.
 */
#include "view/screen_scale.h"

#include <algorithm>

int frame_scale = 1;

int frame_px_at(int screen_px, int scale, int frame_extent)
{
    if (scale <= 1)
        return screen_px;
    // At scale 2, pixel 1281 over a 640 frame gives 640, held to 639.
    return std::clamp(screen_px / scale, 0, frame_extent - 1);
}

int largest_fitting_scale(int room_w, int room_h, int frame_w, int frame_h)
{
    const int fits = std::min(room_w / frame_w, room_h / frame_h);
    return std::clamp(fits, 1, MAX_FRAME_SCALE);
}
