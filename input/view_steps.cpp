/*
 * Keeps the view's origin inside the map while zoom and scrolling change it, going through
 * scroll_view only for a real move.
 */
#include "input/view_steps.h"

#include <algorithm>

#include "view/view_state.h"

void set_zoom(int zoom, zoom_anchor anchor)
{
    const int new_zoom = zoom == ZOOM_FAR ? ZOOM_FAR : ZOOM_NEAR;
    if (new_zoom == zoom_mode)
        return;
    // Read before zoom_mode changes, since cell_px() follows the zoom in force.
    const int old_cell = cell_px();
    zoom_mode = new_zoom;
    if (anchor.at_pointer)
        move_view_to(origin_keeping_cell(view_x, anchor.px, old_cell, cell_px()),
                     origin_keeping_cell(view_y, anchor.py, old_cell, cell_px()));
}

void move_view_to(int x, int y)
{
    const int dx = std::clamp(x, 0, max_view_x()) - view_x;
    const int dy = std::clamp(y, 0, max_view_y()) - view_y;
    if (dx != 0 || dy != 0)
        scroll_view(dx, dy);
}

void keep_view_in_map()
{
    view_x = std::clamp(view_x, 0, max_view_x());
    view_y = std::clamp(view_y, 0, max_view_y());
}

int origin_keeping_cell(int origin, int px, int old_cell_px, int new_cell_px)
{
    // Origin 10 and pixel 200, from 20 to 40 pixel cells: 10 + 10 - 5 = 15, so cell 20 stays
    // there.
    return origin + px / old_cell_px - px / new_cell_px;
}
