// The editor's own artwork: the notice box and the tool panel.
#pragma once
#include <allegro.h>

constexpr int NOTICE_W = 118;  // notice box image size in pixels
constexpr int NOTICE_H = 40;
constexpr int PANEL_W = 200;   // tool panel image size in pixels
constexpr int PANEL_H = 100;

void draw_notice_box(BITMAP *bmp);
void draw_tool_panel(BITMAP *bmp);
