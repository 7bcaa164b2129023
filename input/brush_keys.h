// The brush's keys, for the command table (input/commands.h): its flips
// and the eraser. The tile in hand (current_tile) stays as it is; the
// flips and the eraser are the map's held state beside it
// (map/editor_state.h). Each returns whether it did something.
#pragma once

bool flip_brush_across();  // X: mirrored left to right, or back
bool flip_brush_down();    // Y: mirrored top to bottom, or back
// E: the brush becomes the empty cell until a tile is chosen; pressed
// while erasing, the tile in hand again.
bool eraser_key();
