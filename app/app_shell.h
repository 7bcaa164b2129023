// The application shell: start-up, the frame loop and shutdown.
// main() calls these in order; only this folder sets up the library.
#pragma once

// Process exit codes.
constexpr int EXIT_NO_ALLEGRO = 51;
constexpr int EXIT_NO_TIMER = 52;
constexpr int EXIT_NO_MOUSE = 53;
constexpr int EXIT_NO_KEYBOARD = 54;
constexpr int EXIT_NO_GFX_MODE = 55;
constexpr int EXIT_BAD_DATAFILE = 56;

void show_banner();      // notes a recovery copy left by an earlier run
void init_editor();
void main_loop();        // until Escape, the window's close button or a quit signal
void shutdown_editor();  // keeps unsaved changes beside the map file, then closes the library
