// The map document's state: the map, the block clipboard and the current
// tile, with the cell conventions all subsystems share. Plain C++; what
// the screen shows of it lives in view/view_state.h.
#pragma once
#include <cstdint>

constexpr int MAP_SIZE = 100;                    // cells per side of the map
constexpr int MAP_CELLS = MAP_SIZE * MAP_SIZE;   // cells in the map and the clipboard
constexpr int COPY_SIZE = 20;                    // side of the block a copy takes
constexpr int MAX_TILE_STEP = 51;                // highest tile the tile keys and buttons reach
constexpr float EDITOR_VERSION = 0.58f;          // shown on the status line, stored in map files
constexpr int CLIP_EMPTY = -1;                   // clip_dx before any copy

extern uint16_t map_cells[MAP_CELLS];  // tile numbers 0..65535, cell (x, y) at cell_index(x, y)
extern int32_t current_tile;           // tile number painting writes, 0..65535
extern uint16_t clip_cells[MAP_CELLS]; // clipboard, entry (dx, dy) at cell_index(dx, dy)
extern int32_t clip_dx;                // clipboard columns - 1, -1 = empty
extern int32_t clip_dy;                // clipboard rows - 1

struct cell_pos {
    int x;  // map column, may exceed the map when the pointer is past the view
    int y;  // map row, likewise
};

// A block of map cells, both corners included; empty when x2 < x1 or y2 < y1.
struct map_rect {
    int x1, y1, x2, y2;
};

void reset_map_state();  // every cell tile 0 and the clipboard empty
inline int cell_index(int x, int y) { return x * MAP_SIZE + y; }
bool cell_in_map(cell_pos c);
