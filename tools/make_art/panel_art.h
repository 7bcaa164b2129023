// The editor's own artwork: the notice box and the tool panel.
#pragma once
#include <allegro.h>

#include "view/art_layout.h"

void draw_notice_box(BITMAP *bmp);
void draw_tool_panel(BITMAP *bmp);
