// The floor of the editor's idle cost: the same library set-up as the
// editor's, then a loop that only waits for the retrace and copies one
// 640 x 480 frame to the screen, until Escape or a signal ends it.
// `vsync_blit_loop W H` copies a frame of W x H instead.
#include <allegro.h>

#include <cstdio>
#include <cstdlib>

#include "tests/vsync_blit_loop.h"

constexpr int FRAME_W = 640;
constexpr int FRAME_H = 480;
constexpr int FRAME_DEPTH = 16;
constexpr int FRAME_COLOUR = 0x39e7;  // mid grey, so a screenshot shows the loop is up

int main(int argc, char **argv)
{
    const int w = argc == 3 ? std::atoi(argv[1]) : FRAME_W;
    const int h = argc == 3 ? std::atoi(argv[2]) : FRAME_H;
    if (w <= 0 || h <= 0)
        return 3;
    if (allegro_init() != 0 || install_timer() != 0 || install_keyboard() != 0 || install_mouse() == -1)
        return 1;
    set_color_depth(FRAME_DEPTH);
    if (set_gfx_mode(GFX_AUTODETECT, w, h, 0, 0) != 0)
        return 2;
    BITMAP *frame = create_bitmap(w, h);
    clear_to_color(frame, FRAME_COLOUR);
    std::puts(VSYNC_LOOP_READY);
    std::fflush(stdout);
    while (!key[KEY_ESC]) {
        vsync();
        blit(frame, screen, 0, 0, 0, 0, w, h);
    }
    return 0;
}
END_OF_MAIN()
