// SIGTERM, SIGHUP and SIGINT end the run the way the window's close button
// does, so that the map's unsaved changes are kept before the program ends.
#pragma once

// Installed as soon as allegro_init returns, since it puts in handlers of
// its own for SIGTERM and SIGINT that end the program before the map is
// kept, and that can leave the library's shared frame behind mid-set-up.
void catch_quit_signals();
bool quit_signalled();  // one of the signals asked the run to end
// After shutdown, ends the process by the signal that ended the run, as an
// uncaught one would, so that a shell or service manager sees the stop;
// returns if none did.
void end_as_signalled();
