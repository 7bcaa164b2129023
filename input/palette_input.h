// The tile palette's keys and clicks, and the steps through every tile of
// the loaded tile.dat. T opens the palette as a mode of the frame loop:
// while it is open no key or click reaches the map and Escape only closes
// it; Page Down / Page Up turn its pages, Left / Right move it a column
// across a sheet wider than its slots, a left click on a tile takes that
// tile and closes it, a left drag across tiles takes the rectangle as a
// stamp and closes it when let go, Ctrl and a left click put a tile into
// the random set or take it out and leave it open, T or Escape close it
// with no change. W turns it to
// the tile set's terrains and back; a click on a terrain makes it the brush
// and closes it, and the palette opens on the terrains while one is. The mode holds
// on until Escape and the buttons are up, so the closing press goes no
// further. Outside the palette Page Down / Page Up step the current tile
// through the whole set, once per press. The keys are rows of the command
// table (input/commands.h); these are their actions, each returning
// whether it did something.
#pragma once
#include "input/commands.h"

bool next_tile_of_set();      // Page Down outside the palette
bool previous_tile_of_set();  // Page Up; a tile past the set steps back into it
bool open_palette();          // T
bool close_palette();         // T or Escape in the palette
bool next_palette_page();     // Page Down in the palette, stopping at the last page
bool previous_palette_page();
bool palette_column_left();   // Left in the palette, stopping at the sheet's first column
bool palette_column_right();  // Right, stopping where the sheet's last column is in the last slot
bool toggle_palette_terrains();  // W: the terrains instead of the tiles, or the tiles again
// Turns the open palette by pages (negative: back), stopping at its first
// and last page; the wheel's notches can come here while the palette holds.
void turn_palette_page(int pages);
// What the pointer does in the palette, for the help.
help_rows palette_pointer_help();
