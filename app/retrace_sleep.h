// The wait of a pass that presents nothing: until the library's next
// retrace is due, as vsync() waits, but asleep instead of polling, so that
// such a pass keeps the pace of a presented one (70 a second) and the
// frame rate figure reads the same.
#pragma once

// A wait also ends, at once, when run_ends() holds; each key pressed or
// released makes it look. After install_press_latch.
void end_waits_when(bool (*run_ends)());
// The retrace that vsync() just waited for, so that the sleeping passes keep its rhythm.
void note_retrace();
// Until the retrace after the last one is due, having taken in the display's
// events as vsync() does.
void sleep_until_retrace();
