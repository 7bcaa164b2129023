// The editor state: every variable the editing session lives on, and the
// cell conventions all subsystems share. Plain C++, no drawing.
#pragma once
#include <cstdint>

constexpr int MAP_SIZE = 100;                    // cells per side of the map
constexpr int MAP_CELLS = MAP_SIZE * MAP_SIZE;   // cells in the map and the clipboard
constexpr int COPY_SIZE = 20;                    // side of the block a copy takes
constexpr int MAX_TILE_STEP = 51;                // highest tile the tile keys and buttons reach
constexpr float EDITOR_VERSION = 0.58f;          // shown on the status line, stored in map files

// Screen geometry of the map view per zoom mode.
constexpr int ZOOM_NEAR = 0;                     // 40-pixel cells
constexpr int ZOOM_FAR = 1;                      // 20-pixel cells
constexpr int NEAR_CELL_PX = 40;                 // cell side in zoom mode 0, a tile image as it is
constexpr int FAR_CELL_PX = 20;                  // cell side in zoom mode 1, a tile image halved

constexpr int GRID_SHOWN = -1;                   // grid_flag: the only value that draws the grid
constexpr int GRID_HIDDEN = 0;
constexpr int NO_SELECTION = -1;                 // sel_x1 when nothing is selected
constexpr int CLIP_EMPTY = -1;                   // clip_dx before any copy

extern uint16_t map_cells[MAP_CELLS];  // tile numbers 0..65535, cell (x, y) at cell_index(x, y)
extern int32_t view_x;                 // map column in the view's left cell column, 0..max_view_x()
extern int32_t view_y;                 // map row in the view's top cell row, 0..max_view_y()
extern int32_t zoom_mode;              // ZOOM_NEAR or ZOOM_FAR
extern int32_t current_tile;           // tile number painting writes, 0..65535
extern int32_t grid_flag;              // -1 grid shown, 0 hidden
extern int16_t sel_x1;                 // selection first view column, -1 = no selection
extern int16_t sel_y1;                 // selection first view row
extern int16_t sel_x2;                 // selection last view column
extern int16_t sel_y2;                 // selection last view row
extern uint16_t clip_cells[MAP_CELLS]; // clipboard, entry (dx, dy) at cell_index(dx, dy)
extern int32_t clip_dx;                // clipboard columns - 1, -1 = empty
extern int32_t clip_dy;                // clipboard rows - 1
extern int32_t panel_x;                // tool panel left edge, screen px 0..440
extern int32_t panel_y;                // tool panel top edge, screen px 0..380
extern int32_t radar_x;                // radar image left edge, screen px 0..535
extern int32_t radar_y;                // radar image top edge, screen px 20..375

struct cell_pos {
    int x;  // map column, may exceed the map when the pointer is past the view
    int y;  // map row, likewise
};

void reset_editor();
int cell_px();                          // 40 in zoom mode 0, 20 in zoom mode 1
int view_cols();                        // 16 or 31
int view_rows();                        // 11 or 21
int max_view_x();                       // 84 or 69
int max_view_y();                       // 89 or 79
inline int cell_index(int x, int y) { return x * MAP_SIZE + y; }
bool cell_in_map(cell_pos c);
void scroll_view(int dx, int dy);      // moves the origin and drops the selection
cell_pos cell_at(int px, int py);       // map cell under screen pixel (px, py)
