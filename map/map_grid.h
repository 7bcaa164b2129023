// Editing operations on the grid that need no drawing: fill, block copy
// and the cell writes of a paste. Plain C++.
#pragma once

void fill_map(int tile);
void copy_block();
void paste_clip_at(int mx, int my);  // clipboard block with its top-left at map cell (mx, my)
