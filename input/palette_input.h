// The tile palette's keys and clicks, and the steps through every tile of
// the loaded tile.dat. T opens the palette as a mode of the frame loop:
// while it is open no key or click reaches the map and Escape only closes
// it; Page Down / Page Up turn its pages, a left click on a tile takes that
// tile and closes it, T or Escape close it with no change. The mode holds
// on until Escape and the buttons are up, so the closing press goes no
// further. Outside the palette Page Down / Page Up step the current tile
// through the whole set, once per press.
#pragma once

void handle_palette_keys();         // called by handle_keys after its other commands
// Turns the open palette by pages (negative: back), stopping at its first
// and last page; the wheel's notches can come here while the palette holds.
void turn_palette_page(int pages);
