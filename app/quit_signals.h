// SIGTERM, SIGHUP and SIGINT end the run the way the window's close button
// does, so that the map's unsaved changes are kept before the program ends.
#pragma once

// Installed once the library is up, since allegro_init puts in its own
// handlers for SIGTERM and SIGINT, which would close the library from
// inside the signal and end the program before the map is kept.
void catch_quit_signals();
// After shutdown: if a signal ended the run, ends the process by that same
// signal, as it ended before the editor caught it, so that the shell or
// service manager sees the run was stopped. Returns otherwise.
void end_as_signalled();
