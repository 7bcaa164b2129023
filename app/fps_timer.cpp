#include "app/fps_timer.h"

#include <allegro.h>

std::atomic<int32_t> fps{0};
std::atomic<int32_t> frame_count{0};

constexpr int FPS_TICKS_PER_SECOND = 1;

void fps_tick()
{
    // One exchange, so a frame presented between the copy and the reset is not lost.
    fps = frame_count.exchange(0);
}
END_OF_FUNCTION(fps_tick)

void install_fps_timer()
{
    LOCK_VARIABLE(fps);
    LOCK_VARIABLE(frame_count);
    LOCK_FUNCTION(fps_tick);
    install_int_ex(fps_tick, BPS_TO_TIMER(FPS_TICKS_PER_SECOND));
}
