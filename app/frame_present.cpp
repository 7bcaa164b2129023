#include "app/frame_present.h"

#include "app/fps_timer.h"
#include "app/frame_change.h"
#include "app/retrace_sleep.h"
#include "app/scaled_screen.h"
#include "input/pointer.h"
#include "map/editor_state.h"
#include "view/file_notice.h"
#include "view/frame_state.h"
#include "view/screen_scale.h"

static int presented_x = -1, presented_y = -1;  // the pointer the last present drew, frame px; -1 before any
static int presented_fps = -1;                  // the frame rate figure it printed
static BITMAP *notice_picture = nullptr;        // frame-sized, for the notice over the last frame; made at the first

bool overlay_as_presented()
{
    return pointer_x() == presented_x && pointer_y() == presented_y && fps == presented_fps;
}

void present_frame()
{
    // One reading of the pointer keeps the printed position and the sampled colour together.
    const int x = pointer_x();
    const int y = pointer_y();
    textprintf(buffer, font, VERSION_TEXT_X, VERSION_TEXT_Y, LIGHT_TEXT, "Version %2.2f", double(EDITOR_VERSION));
    const int colour = getpixel(buffer, x, y);
    textprintf(buffer, font, STATUS_TEXT_X, POINTER_TEXT_Y, LIGHT_TEXT, "mouse_x: %i  mouse_y: %i  mouse_color: %i", x,
               y, colour);
    const int shown_fps = fps;
    textprintf(buffer, font, STATUS_TEXT_X, FPS_TEXT_Y, LIGHT_TEXT, "FRAMES PER SECOND: %i", shown_fps);
    presented_x = x;
    presented_y = y;
    presented_fps = shown_fps;
    ++frame_count;
    if (!frame_is_new(buffer, x, y)) {
        sleep_until_retrace();
        return;
    }
    if (frame_scale > 1) {
        present_scaled_frame(x, y);
        return;
    }
    show_mouse(buffer);
    vsync();
    note_retrace();
    blit(buffer, screen, 0, 0, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
    show_mouse(nullptr);
}

void present_same_frame()
{
    ++frame_count;
    sleep_until_retrace();
}

// The picture is shown as it is, at every scale as a frame is shown.
static void present_picture(BITMAP *picture)
{
    if (frame_scale > 1) {
        present_scaled_picture(picture);
        return;
    }
    vsync();
    note_retrace();
    blit(picture, screen, 0, 0, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
}

// Without room for the picture the notice is not shown; the editor goes on all the same.
void present_notice(const notice_view &n)
{
    if (!notice_picture)
        notice_picture = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
    if (!notice_picture)
        return;
    if (!presented_frame_into(notice_picture))
        clear(notice_picture);
    draw_notice(notice_picture, n);
    present_picture(notice_picture);
    forget_presented_frame();
}
