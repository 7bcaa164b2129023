// SIGTERM, SIGHUP and SIGINT end the run the way the window's close button
// does, so that the map's unsaved changes are kept before the program ends.
#pragma once

// Installed once the library is up, since allegro_init puts in handlers of
// its own for SIGTERM and SIGINT that end the program before the map is kept.
void catch_quit_signals();
bool quit_signalled();  // one of the signals asked the run to end
// After shutdown, ends the process by the signal that ended the run, as an
// uncaught one would, so that a shell or service manager sees the stop;
// returns if none did.
void end_as_signalled();
