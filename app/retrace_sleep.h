// The wait of a pass that presents nothing: until the library's next
// retrace, as vsync() waits, but asleep until the library's timer wakes
// it instead of polling, so that such a pass keeps the pace of a
// presented one and the frame rate figure reads the same.
#pragma once

// Hooks the wake-up into the library's retrace; after install_timer.
void install_retrace_wake();
// A wait also ends, at once, when run_ends() holds; each key pressed or
// released makes it look. After install_keyboard.
void end_waits_when(bool (*run_ends)());
// Until retrace_count changes, as vsync() waits; without the hook, vsync() itself.
void sleep_until_retrace();
