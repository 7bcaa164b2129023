// What the editing keeps besides the level: the tile that painting writes,
// or the terrain, the stamp or the random set it lays, and the block clipboard. Plain C++; the level itself is open_level.h's,
// and what the screen shows of it lives in view/view_state.h.
#pragma once
#include <cstdint>
#include <vector>

#include "map/brush_stamp.h"
#include "map/level.h"
#include "map/random_brush.h"

constexpr int COPY_SIZE = 20;                    // side of the block a copy takes
constexpr int CLIP_SIDE = PLAIN_LEVEL_SIDE;      // clipboard entries a side; a block is never larger
constexpr int MAX_TILE_STEP = 51;                // highest tile the tile keys and buttons reach
constexpr float EDITOR_VERSION = 0.58f;          // shown on the status line, stored in map files
constexpr int CLIP_EMPTY = -1;                   // clip_dx before any copy
constexpr int NO_TERRAIN = -1;                   // brush_terrain while painting lays the tile in hand

extern int32_t current_tile;             // tile number painting writes, 0..65535
extern int32_t brush_terrain;            // the terrain painting lays, by its place in the tile set's list (view/tile_terrains.h), else NO_TERRAIN
extern cell_t brush_flips;               // flips a painted cell takes: FLIP_H, FLIP_V, FLIP_D bits, 0 for none
extern bool brush_erases;                // painting writes CELL_EMPTY until a tile is chosen
extern stamp brush_stamp;                // the stamp painting lays; width 0 while it lays one cell
extern random_set brush_random;          // the tiles painting picks from at random; none while it lays one tile
extern uint64_t random_state;            // the random brush's generator (random_brush.h), any value; a seed fixes its picks
extern int current_layer;                // the tile layer every edit acts on, 0..layers - 1
extern cell_t clip_cells[CLIP_SIDE * CLIP_SIDE];  // clipboard entries, (dx, dy) at clip_index(dx, dy)
extern int32_t clip_dx;                  // clipboard columns - 1, -1 = empty
extern int32_t clip_dy;                  // clipboard rows - 1

inline int clip_index(int dx, int dy) { return dx * CLIP_SIDE + dy; }
void reset_map_state();  // the clipboard empty
// Moves current_layer into the level's layers, after they changed.
void clamp_current_layer(const level &lv);

// What painting and every fill write: the empty cell while erasing, else
// the low 16 bits of current_tile with the brush's flips.
cell_t brush_cell();
// The brush lays one tile again: no stamp and no random set.
void end_brush_patterns();
// A stamp or a random set that holds something is the brush.
inline bool stamp_brush() { return stamp_held(brush_stamp); }
inline bool random_brush() { return !brush_random.tiles.empty(); }
// A picked cell becomes the brush: its tile and flips, or the eraser for
// an empty cell (the tile in hand then stays).
void take_brush_from(cell_t cell);
