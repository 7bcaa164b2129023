// The application shell: start-up, the frame loop and shutdown.
// main() calls these in order; only this folder sets up the library.
#pragma once
#include <string>

// Process exit codes.
constexpr int EXIT_NO_ALLEGRO = 51;
constexpr int EXIT_NO_TIMER = 52;
constexpr int EXIT_NO_MOUSE = 53;
constexpr int EXIT_NO_KEYBOARD = 54;
constexpr int EXIT_NO_GFX_MODE = 55;
constexpr int EXIT_BAD_DATAFILE = 56;
constexpr int EXIT_DISPLAY_GONE = 1;   // the X connection broke while editing, as the X library ends a run
constexpr int EXIT_USAGE = 2;          // the command line asked for what the editor does not do
constexpr int EXIT_CHANGES_NOT_KEPT = 3;  // ended by a second ask although the unsaved changes could not be kept

// Opens the start level (map_file, or the default one when empty) and
// tells on the console what it found, before the prompt.
void show_banner(const std::string &map_file);
// The start map is on screen when it returns; requested_scale is --scale's
// 1 to 4 or SCALE_AUTO; map_file, as for show_banner, tells where the
// tiles are looked for.
void init_editor(int requested_scale, const std::string &map_file);
// Closes the library and tells how the run kept its changes; the exit code.
int shutdown_editor();
