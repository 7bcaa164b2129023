// The two floating windows, drawn as the last steps of draw_frame.
#pragma once

constexpr int RADAR_PX = 100;          // radar image side, one pixel per map cell
constexpr int RADAR_TITLE_H = 20;      // title bar height, above the image
constexpr int RADAR_TITLE_W = 101;     // title bar width, one more than the image
constexpr int VIEW_RECT_COLOUR = 100;  // almost black frame of the viewed part
constexpr int PANEL_W = 200;           // tool panel image size
constexpr int PANEL_H = 100;
constexpr int PANEL_ART = 1;           // object of editor_data holding the panel image
constexpr int PREVIEW_X = 34;          // current tile preview, relative to the panel
constexpr int PREVIEW_Y = 25;
constexpr int PANEL_NUMBER_X = 10;     // "T<n>" on the panel
constexpr int PANEL_NUMBER_Y = 10;
constexpr int LABEL_COLOUR = 0;        // black button captions
constexpr int LABEL_X = 102;           // first column of captions
constexpr int LABEL_Y[3] = {17, 47, 77};
extern const char *const PANEL_LABELS[3];  // caption rows, second word 56 px after the first

void draw_radar(int origin_x, int origin_y);
void draw_panel();
