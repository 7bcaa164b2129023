#include "input/mouse.h"

#include <allegro.h>

#include "app/frame_present.h"
#include "input/edit_steps.h"
#include "input/held_keys.h"
#include "input/panel_drag.h"
#include "input/pointer_edit.h"
#include "input/quit_request.h"
#include "map/editor_state.h"
#include "view/frame_state.h"
#include "view/map_view.h"

namespace {

constexpr int LAST_PX_X = SCREEN_W_PX - 1;  // rightmost pointer column
constexpr int LAST_PX_Y = SCREEN_H_PX - 1;  // bottom pointer row
constexpr int PICK_MAX_Y = 440;             // lowest pointer row a right press picks at

// A press no window or selection claimed paints the cell under the pointer.
void left_button_stage()
{
    bool claimed = false;
    if (pointer_in_panel_window()) {
        panel_click();
        claimed = true;
    }
    if (pointer_on_radar_title()) {
        drag_radar();
        claimed = true;
    }
    if (shift_held()) {
        select_block();
        claimed = true;
    }
    if (!claimed) {
        sel_x1 = NO_SELECTION;  // a paint ends the block selection
        paint_cell();
        note_painting();
    }
}

}  // namespace

void scroll_at_edges()
{
    // The bounds of the zoom mode on entry serve the whole pass.
    const int last_view_x = max_view_x();
    const int last_view_y = max_view_y();
    if (mouse_y == 0 && view_y > 0)
        scroll_view(0, -1);
    if (mouse_y == LAST_PX_Y && view_y < last_view_y)
        scroll_view(0, 1);
    if (mouse_x == 0 && view_x > 0)
        scroll_view(-1, 0);
    if (mouse_x == LAST_PX_X && view_x < last_view_x)
        scroll_view(1, 0);
}

void handle_mouse()
{
    scroll_at_edges();
    if (mouse_b == LEFT_BUTTON_ONLY)
        left_button_stage();
    if (mouse_b == RIGHT_BUTTON_ONLY && mouse_x >= 0 && mouse_y <= PICK_MAX_Y)
        pick_cell();
}

void select_block()
{
    const int px = cell_px();
    sel_x1 = mouse_x / px;
    sel_y1 = mouse_y / px;
    while (shift_held() && mouse_b == LEFT_BUTTON_ONLY && !quit_requested()) {
        sel_x2 = mouse_x / px;
        sel_y2 = mouse_y / px;
        if (sel_x1 > sel_x2)
            sel_x1 = sel_x2;
        if (sel_y1 > sel_y2)
            sel_y1 = sel_y2;
        clear(buffer);
        draw_frame();
        present_frame();
    }
}
