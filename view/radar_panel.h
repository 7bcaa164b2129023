// The two floating windows, drawn as the last steps of draw_frame.
#pragma once
#include "view/art_layout.h"
#include "view/frame_view.h"

constexpr int RADAR_PX = 100;          // radar image side, one pixel per map cell
constexpr int RADAR_TITLE_H = 20;      // title bar height, above the image
constexpr int RADAR_TITLE_W = 101;     // title bar width, one more than the image
extern const char *const PANEL_LABELS[LABEL_ROWS];  // caption rows, second word 56 px after the first

// The cell the radar image's pixel (dx, dy) from its corner shows, kept
// within the level where the image shows black past it.
cell_pos radar_cell_at(const level &lv, int dx, int dy);
void draw_radar(const frame_view &v);
void draw_panel(const frame_view &v);
