// What the editing keeps besides the level: the tile that painting writes,
// or the terrain it lays, and the block clipboard. Plain C++; the level itself is open_level.h's,
// and what the screen shows of it lives in view/view_state.h.
#pragma once
#include <cstdint>
#include <vector>

#include "map/level.h"

constexpr int COPY_SIZE = 20;                    // side of the block a copy takes
constexpr int CLIP_SIDE = PLAIN_LEVEL_SIDE;      // clipboard entries a side; a block is never larger
constexpr int MAX_TILE_STEP = 51;                // highest tile the tile keys and buttons reach
constexpr float EDITOR_VERSION = 0.58f;          // shown on the status line, stored in map files
constexpr int CLIP_EMPTY = -1;                   // clip_dx before any copy
constexpr int NO_TERRAIN = -1;                   // brush_terrain while painting lays the tile in hand

extern int32_t current_tile;             // tile number painting writes, 0..65535
extern int32_t brush_terrain;            // the terrain painting lays, by its place in the tile set's list (view/tile_terrains.h), else NO_TERRAIN
extern int current_layer;                // the tile layer every edit acts on, 0..layers - 1
extern cell_t clip_cells[CLIP_SIDE * CLIP_SIDE];  // clipboard entries, (dx, dy) at clip_index(dx, dy)
extern int32_t clip_dx;                  // clipboard columns - 1, -1 = empty
extern int32_t clip_dy;                  // clipboard rows - 1

inline int clip_index(int dx, int dy) { return dx * CLIP_SIDE + dy; }
void reset_map_state();  // the clipboard empty
// Moves current_layer into the level's layers, after they changed.
void clamp_current_layer(const level &lv);
