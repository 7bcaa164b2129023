// The floors of the editor's idle cost: the same library set-up as the
// editor's, then a loop that only waits for the retrace and copies one
// 640 x 480 frame to the screen, only waits for the retrace, or only
// sleeps, until Escape or a signal ends it.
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
    const char *loop = argc > 1 ? argv[1] : std::getenv(BARE_LOOP_VARIABLE);
    if (!loop)
        loop = LOOP_VSYNC_BLIT;
    const bool blits = std::strcmp(loop, LOOP_VSYNC_BLIT) == 0;
    const bool waits_retrace = blits || std::strcmp(loop, LOOP_VSYNC_ONLY) == 0;
    if (!waits_retrace && std::strcmp(loop, LOOP_SLEEP_ONLY) != 0) {
        std::fprintf(stderr, "usage: vsync_blit_loop [%s|%s|%s]\n", LOOP_VSYNC_BLIT, LOOP_VSYNC_ONLY, LOOP_SLEEP_ONLY);
        return 2;
    }
    if (allegro_init() != 0 || install_timer() != 0 || install_keyboard() != 0 || install_mouse() == -1)
        return 1;
    set_color_depth(FRAME_DEPTH);
    if (set_gfx_mode(GFX_AUTODETECT, FRAME_W, FRAME_H, 0, 0) != 0)
        return 2;
    BITMAP *frame = create_bitmap(FRAME_W, FRAME_H);
    clear_to_color(frame, FRAME_COLOUR);
    blit(frame, screen, 0, 0, 0, 0, FRAME_W, FRAME_H);
    std::puts(VSYNC_LOOP_READY);
    std::fflush(stdout);
    while (!key[KEY_ESC]) {
        if (!waits_retrace) {
            std::this_thread::sleep_for(std::chrono::microseconds(1000000 / RETRACES_PER_SECOND));
            continue;
        }
        vsync();
        if (blits)
            blit(frame, screen, 0, 0, 0, 0, FRAME_W, FRAME_H);
    }
    return 0;
}
END_OF_MAIN()
