// The brush's keys, for the command table (input/commands.h): its flips,
// the eraser and the copied block taken as a stamp. The tile in hand (current_tile) stays as it is; the
// flips and the eraser are the map's held state beside it
// (map/editor_state.h). Each returns whether it did something.
#pragma once

// X: mirrored left to right, or back; a stamp is mirrored as a whole.
bool flip_brush_across();
bool flip_brush_down();    // Y: mirrored top to bottom, or back
// P: the copied block becomes the brush, a stamp; false with none copied.
bool stamp_from_block_key();
// E: the brush becomes the empty cell until a tile is chosen; pressed
// while erasing, the tile in hand again.
bool eraser_key();
