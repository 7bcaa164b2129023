// Shared set-up for the unit tests: the library without a display, a
// 16-bit buffer and small datafiles whose tiles are flat known colours.
#pragma once
#include <allegro.h>

constexpr int TEST_TILE_COUNT = 52;  // tiles 0..51, as the default tile.dat

// Flat colour of test tile n: distinct for every n, never 0.
int test_tile_colour(int tile);
DATAFILE *make_test_tiles(int count);
DATAFILE *make_test_editor_art();   // notice box and tool panel, flat colours
int test_notice_colour();
int test_panel_colour();

// Library without a display driver, colour depth 16, buffer and test
// datafiles in the editor's globals, transparent text. Safe to call twice.
void start_allegro_without_display();
