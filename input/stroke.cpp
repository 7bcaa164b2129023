#include "input/stroke.h"

#include <vector>

#include "input/panel_drag.h"
#include "input/pointer_edit.h"
#include "map/open_level.h"
#include "map/map_edit.h"
#include "view/view_state.h"

static bool painted_last_pass = false;  // the last pass that handled the mouse painted
static bool painted_this_pass = false;  // this pass has painted
static cell_pos last_painted{0, 0};     // map cell under the pointer at the last paint
static cell_pos stroke_from{0, 0};      // map cell under the pointer at the stroke's first paint

void begin_mouse_pass()
{
    painted_last_pass = painted_this_pass;
    painted_this_pass = false;
}

// A press there would have gone to the panel or the radar's title bar, so
// the line passes under the window without painting.
static bool under_a_window(cell_pos c)
{
    const int side = cell_px();
    const int x = (c.x - view_x) * side + side / 2;
    const int y = (c.y - view_y) * side + side / 2;
    return panel_window_at(x, y) || radar_title_at(x, y);
}

void paint_stroke()
{
    const cell_pos to = mouse_cell();
    if (!painted_last_pass)
        stroke_from = to;
    // The line's ends are the cells the two passes paint themselves, so a
    // slow stroke paints just what it always has.
    if (painted_last_pass) {
        const std::vector<cell_pos> line = cells_on_line(last_painted, to);
        for (std::size_t i = 1; i + 1 < line.size(); ++i)
            if (!under_a_window(line[i]))
                paint_brush_at(line[i], stroke_from);
    }
    paint_cell_of_stroke(stroke_from, painted_last_pass && to.x == last_painted.x && to.y == last_painted.y);
    last_painted = to;
    painted_this_pass = true;
}
