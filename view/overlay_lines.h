// The lines along the bottom of the view, over a black strip: the cell
// under the pointer (I) and the offer of kept work for a level opened in
// the run, which takes the line while it stands.
#pragma once
#include <string>

#include "view/frame_view.h"

// The cell line's text: the cell's column and row, its tile (or empty),
// flips and layer, and the level's size.
std::string cell_line_text(const frame_view &v);
void draw_overlay_lines(const frame_view &v);
