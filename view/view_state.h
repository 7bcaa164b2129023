// What the screen shows of the map and where its windows lie: the view's
// origin and zoom, the grid switch, the block selection, the two floating
// windows, the tile palette and the notice of the map file operations,
// with the screen cell conventions. Plain C++, no drawing.
#pragma once
#include <cstdint>

#include "map/editor_state.h"
#include "map/level.h"
#include "view/art_layout.h"
#include "view/frame_view.h"
#include "view/palette_pages.h"

constexpr int NOTICE_MS = 1500;        // how long a notice stays before the editor goes on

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
extern bool palette_shown;             // the frame shows the tile palette instead of the map
extern int palette_page;               // palette page shown, 0..palette_page_count(loaded_palette_layout()) - 1
extern int palette_left;               // the sheet's column in the palette's first slot column, 0..palette_last_left(loaded_palette_layout())
extern int palette_hover;              // tile under the pointer in the palette (the listed terrain, on its terrains), -1 for none
extern bool palette_dragging;          // a left drag in the palette marks out a stamp
extern sheet_spot palette_drag_from;   // the sheet's place where that drag began
extern sheet_spot palette_drag_to;     // the sheet's place under the pointer now, the rectangle's other corner
extern bool palette_terrains;          // the palette lists the tile set's terrains instead of its tiles (W)
extern int terrain_page;               // the terrains' page shown, 0..terrain_page_count(listed terrains) - 1
extern bool objects_shown;             // the objects' outlines drawn over the tiles; off at start
extern object_drag_view object_drag;  // the drag of an object by hand, or of a new one's rectangle; shown 0 for none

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

// From now on, for NOTICE_MS, the notice says text, cut to what fits the box.
void show_notice(const char *text);
bool notice_showing();                  // the last notice's time is not yet over
notice_view notice_now();               // the last notice shown, over or not
