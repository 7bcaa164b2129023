// The default set's terrain: grass, sand and water, with a tile for every
// way of giving a tile's four corners the two grounds of a pair that meet
// (grass and sand, sand and water), each ground's whole tile being one the
// set already has; and the terrain set that tells the editor which corner
// of each tile is which ground.
#pragma once
#include <allegro.h>

#include <vector>

#include "datafile/terrain_record.h"
#include "view/art_layout.h"

constexpr int FIRST_TRANSITION_TILE = 52;  // transitions follow the 52 tiles the set had before them
constexpr int CORNER_WAYS = 14;            // of giving four corners two grounds, less the two whole ones
constexpr int GROUND_PAIRS = 2;            // grass and sand, sand and water
constexpr int TRANSITION_TILES = GROUND_PAIRS * CORNER_WAYS;
static_assert(FIRST_TRANSITION_TILE + TRANSITION_TILES == DEFAULT_TILE_COUNT, "the transitions end the set");

// Draws transition tile `index` (0..TRANSITION_TILES - 1) over the whole of a tile bitmap.
void draw_transition_tile(BITMAP *bmp, int index);
const char *transition_name(int index);
// The terrain set of grass, sand and water over the whole tiles and the transitions.
wang_set default_terrain_set();
