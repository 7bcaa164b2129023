// The current tile changed by a step or set outright, wherever the change
// comes from, each within its bounds: the tile keys A and Z and the panel's
// arrows reach tiles 0 to MAX_TILE_STEP, Page Down and Page Up the loaded
// set, and the palette sets any tile of the set. A tile so chosen is the
// brush again and ends the eraser (editor_state.h); the palette's terrains
// make a terrain the brush.
#pragma once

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
