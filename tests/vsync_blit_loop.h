// What the bare loops print once their loop runs, and the loops there are:
// the first argument, or else TESSARN_BARE_LOOP, names one (neither: the
// vsync-and-blit loop).
#pragma once

constexpr char VSYNC_LOOP_READY[] = "vsync loop running";
constexpr char LOOP_VSYNC_BLIT[] = "vsync+blit";  // waits for the retrace, blits a frame
constexpr char LOOP_VSYNC_ONLY[] = "vsync";       // only waits for the retrace
constexpr char LOOP_SLEEP_ONLY[] = "sleep";       // only sleeps a retrace's time, 70 times a second
constexpr char BARE_LOOP_VARIABLE[] = "TESSARN_BARE_LOOP";
