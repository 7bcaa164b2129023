// The once-per-second frame-rate counter. The library's timer thread
// calls fps_tick, so both counters are atomic.
#pragma once
#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> fps;          // frames presented in the last whole second, >= 0
extern std::atomic<int32_t> frame_count;  // frames presented since the last tick, >= 0

void fps_tick();
void install_fps_timer();
