// The current tile changed by a step or set outright, wherever the change
// comes from, each within its bounds: the tile keys A and Z and the panel's
// arrows reach tiles 0 to MAX_TILE_STEP, Page Down and Page Up the loaded
// set, and the palette sets any tile of the set. A tile so chosen is the
// brush again and ends the eraser, the stamp and the random set
// (editor_state.h); the palette's terrains make a terrain the brush, its
// drags a stamp and its Ctrl+clicks a random set, each ending the others.
#pragma once
#include "map/brush_stamp.h"

enum class tile_reach {
    tile_keys,   // 0..MAX_TILE_STEP, a reach and not the set's end: a tile past it (picked from the map) steps down by one
    loaded_set,  // 0..the set's last tile: a tile past the set steps down onto its last tile
};

int last_tile_of_set();  // the loaded tile.dat's last tile, 0 if it holds none
// One tile up (direction 1) or down (-1); false, changing nothing, at a bound.
bool step_tile(int direction, tile_reach reach);
bool set_tile(int tile);  // false, changing nothing, for a tile outside the set
// Listed terrain n (view/tile_terrains.h) becomes the brush, its whole tile
// the tile in hand for the fills; false, changing nothing, past the list.
bool set_terrain(int n);
// The stamp becomes the brush, its first tile the tile in hand for the
// fills and the preview; false, changing nothing, for no stamp.
bool set_stamp(const stamp &s);
// The tile goes into the random set, or out of it if it was in, with its
// probability from the tile set; the brush is the set while it holds a
// tile, and the set's last tile in hand. False for a tile outside the set.
bool toggle_random_brush_tile(int tile);
