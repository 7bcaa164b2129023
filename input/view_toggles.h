// Switches of what the frame shows besides the specified screen, each off
// at start: the line of the cell under the pointer (I) and the radar in
// the tiles' colours (M). Actions of the command table.
#pragma once

bool cell_line_key();      // I
bool radar_colours_key();  // M
