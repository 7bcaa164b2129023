// A request to end the run, from the window's close button or a signal.
// The frame loop ends on it, and so does every mode that holds the passes
// until a button or key is let go.
#pragma once

void request_quit();    // safe to call from a signal handler or the library's threads
bool quit_requested();  // a request came that was not yet turned down
// The requests so far are turned down: the run goes on until the next one.
void turn_down_quit_requests();
