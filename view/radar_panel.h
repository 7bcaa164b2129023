// The two floating windows, drawn as the last steps of draw_frame.
#pragma once
#include "view/art_layout.h"
#include "view/frame_view.h"

constexpr int RADAR_PX = 100;          // radar image side: one pixel a cell for a level up to this many cells a side, scaled down evenly beyond
constexpr int RADAR_TITLE_H = 20;      // title bar height, above the image
constexpr int RADAR_TITLE_W = 101;     // title bar width, one more than the image
constexpr const char *ERASER_PREVIEW_TEXT = "empty";  // over the black preview while the brush erases
constexpr const char *LAYER_HIDDEN_MARK = " hid";     // after the panel's "L<n>/<layers>" when that layer is hidden
extern const char *const PANEL_LABELS[LABEL_ROWS];  // caption rows, second word 56 px after the first

// The cell the radar image's pixel (dx, dy) from its corner shows, kept
// within the level where the image shows black past it.
cell_pos radar_cell_at(const level &lv, int dx, int dy);
void draw_radar(const frame_view &v);
void draw_panel(const frame_view &v);
