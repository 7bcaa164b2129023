// What the screen shows of the map and where its windows lie: the view's
// origin and zoom, the grid switch, the block selection and the two
// floating windows, with the screen cell conventions. Plain C++, no drawing.
#pragma once
#include <cstdint>

#include "map/editor_state.h"
#include "map/level.h"
#include "view/art_layout.h"

// Screen geometry of the map view per zoom mode.
constexpr int ZOOM_NEAR = 0;                     // 40-pixel cells
constexpr int ZOOM_FAR = 1;                      // 20-pixel cells
constexpr int NEAR_CELL_PX = TILE_IMAGE_PX;      // cell side in zoom mode 0, a tile image as it is
constexpr int FAR_CELL_PX = HALF_TILE_PX;        // cell side in zoom mode 1, a tile image halved

constexpr int GRID_SHOWN = -1;                   // grid_flag: the only value that draws the grid
constexpr int GRID_HIDDEN = 0;
constexpr int NO_SELECTION = -1;                 // sel_x1 when nothing is selected

extern int32_t view_x;                 // map column in the view's left cell column, 0..max_view_x()
extern int32_t view_y;                 // map row in the view's top cell row, 0..max_view_y()
extern int32_t zoom_mode;              // ZOOM_NEAR or ZOOM_FAR
extern int32_t grid_flag;              // -1 grid shown, 0 hidden
extern int16_t sel_x1;                 // selection first view column, -1 = no selection
extern int16_t sel_y1;                 // selection first view row
extern int16_t sel_x2;                 // selection last view column
extern int16_t sel_y2;                 // selection last view row
extern int32_t panel_x;                // tool panel left edge, screen px 0..440
extern int32_t panel_y;                // tool panel top edge, screen px 0..380
extern int32_t radar_x;                // radar image left edge, screen px 0..535
extern int32_t radar_y;                // radar image top edge, screen px 20..375

// The start of an editing session: the map's start state and both windows
// at their start places; the view, the zoom, the grid and the selection
// keep the values the program starts with.
void reset_editor();
int cell_px();                          // 40 in zoom mode 0, 20 in zoom mode 1
int view_cols();                        // 16 or 31
int view_rows();                        // 11 or 21
int max_view_x();                       // largest view_x for the open level: 84 or 69 for 100 x 100
int max_view_y();                       // largest view_y: 89 or 79 for 100 x 100
void scroll_view(int dx, int dy);       // moves the origin and drops the selection
cell_pos cell_at(int px, int py);       // map cell under screen pixel (px, py)
// The cells the selection covers, clipped to the open level; false when
// there is no selection.
bool selected_cells(map_rect &cells);
