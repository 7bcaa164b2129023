// The chooser of levels to open (Ctrl+O), drawn over the whole frame: the
// levels of the open level's folder, a row each with its small picture in
// the tiles' colours, its name and its size; the level picked out framed.
#pragma once
#include "view/frame_view.h"

constexpr int CHOOSER_TOP = 18;         // the first row's top
constexpr int CHOOSER_ROW_PX = 52;      // from one row to the next
constexpr int CHOOSER_ROWS = 8;         // rows shown at once
constexpr int CHOOSER_LEFT = 4;         // a row's frame, across the screen
constexpr int CHOOSER_RIGHT = SCREEN_W_PX - 5;
constexpr int CHOOSER_FOOTER_Y = OVERLAY_LINE_Y;

// The row under frame pixel (x, y) with `first` the first shown and
// `count` levels listed: an index into the list, or -1 for none.
int chooser_row_at(int x, int y, int first, int count);
void draw_level_chooser(const frame_view &v);  // the whole buffer
