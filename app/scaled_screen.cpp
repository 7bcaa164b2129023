#include "app/scaled_screen.h"

#include <algorithm>
#include <cstdio>

#include "app/frame_scale.h"
#include "app/retrace_sleep.h"
#include "view/frame_state.h"
#include "view/screen_scale.h"

namespace {

BITMAP *scaled_frame = nullptr;  // frame_scale times the frame's size, 16-bit; null at scale 1

bool mode_opens(int n) { return set_gfx_mode(GFX_AUTODETECT, n * SCREEN_W_PX, n * SCREEN_H_PX, 0, 0) == 0; }

// The largest scale that fits the desktop less the given room; `unknown` if its size is not known.
int desktop_scale(int room_w, int room_h, int unknown)
{
    int w = 0, h = 0;
    if (get_desktop_resolution(&w, &h) != 0)
        return unknown;
    return largest_fitting_scale(w - room_w, h - room_h, SCREEN_W_PX, SCREEN_H_PX);
}

// From n down, the first scale whose mode opens; 1 when none above 1 does.
int open_from(int n)
{
    while (n > 1 && !mode_opens(n))
        --n;
    return n;
}

// The library opens a picture larger than the screen and shows a part of
// it, so no scale goes past the desktop. Auto fits a full screen first; a
// window must also leave the desktop its panels and decorations.
int open_scaled(int requested)
{
    if (requested != SCALE_AUTO)
        return open_from(std::min(requested, desktop_scale(0, 0, requested)));
    const int n = open_from(desktop_scale(0, 0, 1));
    const int in_window = desktop_scale(WINDOW_ROOM_W_PX, WINDOW_ROOM_H_PX, 1);
    if (n > 1 && is_windowed_mode() && in_window < n)
        return open_from(in_window);
    return n;
}

void draw_scaled_pointer(int x, int y)
{
    if (!mouse_sprite)
        return;
    const int n = frame_scale;
    stretch_sprite(scaled_frame, mouse_sprite, (x - mouse_x_focus) * n, (y - mouse_y_focus) * n,
                   mouse_sprite->w * n, mouse_sprite->h * n);
}

void show_scaled()
{
    vsync();
    note_retrace();
    blit(scaled_frame, screen, 0, 0, 0, 0, scaled_frame->w, scaled_frame->h);
}

}  // namespace

int open_screen(int requested_scale)
{
    frame_scale = 1;
    const int n = requested_scale == 1 ? 1 : open_scaled(requested_scale);
    if (n == 1)
        return set_gfx_mode(GFX_AUTODETECT, SCREEN_W_PX, SCREEN_H_PX, 0, 0);
    if (requested_scale != SCALE_AUTO && n != requested_scale)
        std::printf("No room for a %d x %d picture (--scale %d); shown at scale %d\n",
                    requested_scale * SCREEN_W_PX, requested_scale * SCREEN_H_PX, requested_scale, n);
    scaled_frame = create_bitmap(n * SCREEN_W_PX, n * SCREEN_H_PX);
    if (!scaled_frame)
        return set_gfx_mode(GFX_AUTODETECT, SCREEN_W_PX, SCREEN_H_PX, 0, 0);
    frame_scale = n;
    clear(buffer);
    return 0;
}

void startup_text(int x, int y, const char *text)
{
    if (frame_scale == 1) {
        textout(screen, font, text, x, y, LIGHT_TEXT);
        return;
    }
    textout(buffer, font, text, x, y, LIGHT_TEXT);
    scale_frame(buffer, scaled_frame, frame_scale);
    show_scaled();
}

void present_scaled_frame(int x, int y)
{
    scale_frame(buffer, scaled_frame, frame_scale);
    draw_scaled_pointer(x, y);
    show_scaled();
}

void present_scaled_picture(BITMAP *picture)
{
    scale_frame(picture, scaled_frame, frame_scale);
    show_scaled();
}
