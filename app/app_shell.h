// The application shell: start-up, the frame loop and shutdown.
// main() calls these in order; only this folder sets up the library.
#pragma once
#include <allegro.h>

constexpr int SCREEN_W_PX = 640;          // screen and buffer width
constexpr int SCREEN_H_PX = 480;          // screen and buffer height
constexpr int SCREEN_DEPTH = 16;          // bits per pixel, 5-6-5
constexpr int LIGHT_TEXT = 0xf7be;        // light grey of texts, highlight and title bar

// Process exit codes.
constexpr int EXIT_NO_ALLEGRO = 51;
constexpr int EXIT_NO_TIMER = 52;
constexpr int EXIT_NO_MOUSE = 53;
constexpr int EXIT_NO_KEYBOARD = 54;
constexpr int EXIT_NO_GFX_MODE = 55;
constexpr int EXIT_BAD_DATAFILE = 56;

extern BITMAP *buffer;         // 640 x 480 x 16 off-screen frame, composed every pass
extern DATAFILE *tiles_data;   // "tile.dat": object n is the 40 x 40 image of tile n
extern DATAFILE *editor_data;  // "tesar.dat": object 0 notice box, object 1 tool panel

void show_banner();
void init_editor();
void main_loop();
void shutdown_editor();
