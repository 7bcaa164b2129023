// How the display's input is taken in. The library's background thread
// looks every millisecond whether 10 ms have passed since it last took the
// input in, and takes it in only then, by a round trip to the server (a
// sync) and the handling of the events it brought. Here the thread wakes
// about once per 10 ms instead, and its input step makes the round trip
// only when the server has sent events; every event is still handled by
// the library's own step, as often as before.
#pragma once

// Runs start(), which makes the library's threads, with the calling
// thread's timer slack widened so that they inherit it; the calling
// thread's own slack is then put back. Returns what start() returned.
int start_with_coarse_wakeups(int (*start)());

// allegro_init() that way, with the lighter input step installed; its result.
int start_library_lightly();

// The library's input step now, on the calling thread, when events wait,
// so that they are handled before a wait as vsync()'s sync has them read.
void take_in_display_events();
