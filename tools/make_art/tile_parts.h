// The drawers behind the tile table, one per tile, plus the grounds that
// several tiles share so the set keeps one look.
#pragma once
#include <allegro.h>

#include "view/art_layout.h"

constexpr int TILE_LAST = TILE_IMAGE_PX - 1;  // last pixel row and column of a tile

// Shared grounds.
void ground_void(BITMAP *bmp);
void ground_grass(BITMAP *bmp);
void ground_sand(BITMAP *bmp);
void ground_water(BITMAP *bmp);
void ground_stone_wall(BITMAP *bmp);

// Terrain, floors and walls.
void tile_earth(BITMAP *bmp);
void tile_meadow(BITMAP *bmp);
void tile_deep_water(BITMAP *bmp);
void tile_rock(BITMAP *bmp);
void tile_gravel(BITMAP *bmp);
void tile_snow(BITMAP *bmp);
void tile_ice(BITMAP *bmp);
void tile_lava(BITMAP *bmp);
void tile_swamp(BITMAP *bmp);
void tile_cobbles(BITMAP *bmp);
void tile_wood_floor(BITMAP *bmp);
void tile_checker_floor(BITMAP *bmp);
void tile_carpet(BITMAP *bmp);
void tile_brick_wall(BITMAP *bmp);
void tile_palisade(BITMAP *bmp);
void tile_hedge(BITMAP *bmp);
void tile_metal_wall(BITMAP *bmp);
void tile_sandstone_wall(BITMAP *bmp);

// Paths and vegetation.
void tile_path_across(BITMAP *bmp);
void tile_path_down(BITMAP *bmp);
void tile_path_cross(BITMAP *bmp);
void tile_path_corner(BITMAP *bmp);
void tile_stepping_stones(BITMAP *bmp);
void tile_tree(BITMAP *bmp);
void tile_pine(BITMAP *bmp);
void tile_bush(BITMAP *bmp);
void tile_flowers(BITMAP *bmp);
void tile_cactus(BITMAP *bmp);
void tile_mushrooms(BITMAP *bmp);

// Doors, bridges and markers.
void tile_wooden_door(BITMAP *bmp);
void tile_iron_door(BITMAP *bmp);
void tile_archway(BITMAP *bmp);
void tile_portcullis(BITMAP *bmp);
void tile_bridge_across(BITMAP *bmp);
void tile_bridge_down(BITMAP *bmp);
void tile_stone_bridge(BITMAP *bmp);
void tile_start(BITMAP *bmp);
void tile_exit(BITMAP *bmp);
void tile_arrow_up(BITMAP *bmp);
void tile_arrow_right(BITMAP *bmp);
void tile_arrow_down(BITMAP *bmp);
void tile_arrow_left(BITMAP *bmp);
void tile_chest(BITMAP *bmp);
void tile_stairs_down(BITMAP *bmp);
void tile_stairs_up(BITMAP *bmp);
void tile_spikes(BITMAP *bmp);
void tile_teleporter(BITMAP *bmp);
