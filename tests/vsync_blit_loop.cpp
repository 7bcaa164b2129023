// The floors of the editor's idle cost: the same library set-up as the
// editor's, then a loop that only waits for the retrace and copies one
// 640 x 480 frame to the screen, only waits for the retrace, or only
// sleeps, until Escape or a signal ends it. `vsync_blit_loop W H` copies a
// frame of W x H instead, the kind of loop then taken from the environment.
#include <allegro.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "tests/vsync_blit_loop.h"

constexpr int FRAME_W = 640;
constexpr int FRAME_H = 480;
constexpr int FRAME_DEPTH = 16;
constexpr int FRAME_COLOUR = 0x39e7;  // mid grey, so a screenshot shows the loop is up
constexpr int RETRACES_PER_SECOND = 70;

int main(int argc, char **argv)
{
    const bool sized = argc == 3;
    const int w = sized ? std::atoi(argv[1]) : FRAME_W;
    const int h = sized ? std::atoi(argv[2]) : FRAME_H;
    if (w <= 0 || h <= 0)
        return 3;
    const char *loop = argc == 2 ? argv[1] : std::getenv(BARE_LOOP_VARIABLE);
    if (!loop)
        loop = LOOP_VSYNC_BLIT;
    const bool blits = std::strcmp(loop, LOOP_VSYNC_BLIT) == 0;
    const bool waits_retrace = blits || std::strcmp(loop, LOOP_VSYNC_ONLY) == 0;
    if (!waits_retrace && std::strcmp(loop, LOOP_SLEEP_ONLY) != 0) {
        std::fprintf(stderr, "usage: vsync_blit_loop [%s|%s|%s] | W H\n", LOOP_VSYNC_BLIT, LOOP_VSYNC_ONLY, LOOP_SLEEP_ONLY);
        return 2;
    }
    if (allegro_init() != 0 || install_timer() != 0 || install_keyboard() != 0 || install_mouse() == -1)
        return 1;
    set_color_depth(FRAME_DEPTH);
    if (set_gfx_mode(GFX_AUTODETECT, w, h, 0, 0) != 0)
        return 2;
    BITMAP *frame = create_bitmap(w, h);
    clear_to_color(frame, FRAME_COLOUR);
    blit(frame, screen, 0, 0, 0, 0, w, h);
    std::puts(VSYNC_LOOP_READY);
    std::fflush(stdout);
    while (!key[KEY_ESC]) {
        if (!waits_retrace) {
            std::this_thread::sleep_for(std::chrono::microseconds(1000000 / RETRACES_PER_SECOND));
            continue;
        }
        vsync();
        if (blits)
            blit(frame, screen, 0, 0, 0, 0, w, h);
    }
    return 0;
}
END_OF_MAIN()
