#include "input/mouse.h"

#include "input/edit_steps.h"
#include "input/held_keys.h"
#include "input/input_mode.h"
#include "input/object_input.h"
#include "input/panel_drag.h"
#include "input/pointer.h"
#include "input/pointer_edit.h"
#include "input/quit_request.h"
#include "input/radar_aim.h"
#include "input/stroke.h"
#include "view/art_layout.h"
#include "view/frame_state.h"
#include "view/view_state.h"

namespace {

constexpr int LAST_PX_X = SCREEN_W_PX - 1;  // rightmost pointer column
constexpr int LAST_PX_Y = SCREEN_H_PX - 1;  // bottom pointer row

// Who may take a left press before it paints, in the order they are asked.
struct claimant {
    bool (*wants)();
    void (*take)();
};

const claimant CLAIMANTS[] = {
    {pointer_in_panel_window, panel_click},
    {pointer_on_radar_title, drag_radar},
    {ctrl_on_radar_image, aim_from_radar},
    {shift_held, select_block},
    {pointer_takes_objects, press_on_objects},
};
constexpr int CLAIMANT_COUNT = sizeof CLAIMANTS / sizeof CLAIMANTS[0];

int next_claimant = 0;  // index into CLAIMANTS of the one to ask next in this pass
bool claimed = false;   // a claimant took this pass's press

void right_button_stage()
{
    if (pointer_buttons() == RIGHT_BUTTON_ONLY && pointer_x() >= 0 && pointer_y() <= PICK_MAX_Y)
        pick_cell();
}

// Each claimant is asked even after one took the press, since the press
// may have moved while the first held the button; if none did, it paints.
void ask_claimants()
{
    while (next_claimant < CLAIMANT_COUNT) {
        const claimant &c = CLAIMANTS[next_claimant++];
        if (c.wants()) {
            c.take();
            claimed = true;
        }
        if (mode_holds()) {
            resume_after_mode(ask_claimants);
            return;
        }
    }
    if (!claimed) {
        sel_x1 = NO_SELECTION;  // a paint ends the block selection
        paint_stroke();
        note_painting();
    }
    right_button_stage();
}

// No key is handled while the selection holds the passes, so the zoom stays that of the press.
bool extend_selection()
{
    if (!shift_held() || pointer_buttons() != LEFT_BUTTON_ONLY || quit_requested())
        return false;
    sel_x2 = pointer_x() / cell_px();
    sel_y2 = pointer_y() / cell_px();
    if (sel_x1 > sel_x2)
        sel_x1 = sel_x2;
    if (sel_y1 > sel_y2)
        sel_y1 = sel_y2;
    return true;
}

const input_mode SELECTING = {extend_selection, mode_frame::composed, true};

// In the order a user meets them; the README's Controls table says the same.
const help_row POINTER_USES[] = {
    {"left button", "paint the cell under the pointer with the brush; a stroke paints the line between"},
    {"right button", "pick the tile of the cell under the pointer"},
    {"Shift + left drag", "select a block of cells"},
    {"middle drag", "pan the map with the pointer"},
    {"wheel", "scroll up or down; with Shift: left or right"},
    {"Ctrl + wheel", "zoom, keeping the cell under the pointer"},
    {"pointer at an edge", "scroll the map"},
    {"drag a title bar", "move the radar, or the panel off its buttons"},
    {"Ctrl + click radar", "centre the view on that cell"},
    {"left drag, objects shown (O)", "draw a rectangle object; from an object: move it"},
    {"left click, objects shown (O)", "place a point object"},
};

}  // namespace

help_rows pointer_help() { return {POINTER_USES, int(sizeof POINTER_USES / sizeof POINTER_USES[0])}; }

void scroll_at_edges()
{
    // The bounds of the zoom mode on entry serve the whole pass.
    const int last_view_x = max_view_x();
    const int last_view_y = max_view_y();
    if (pointer_y() == 0 && view_y > 0)
        scroll_view(0, -1);
    if (pointer_y() == LAST_PX_Y && view_y < last_view_y)
        scroll_view(0, 1);
    if (pointer_x() == 0 && view_x > 0)
        scroll_view(-1, 0);
    if (pointer_x() == LAST_PX_X && view_x < last_view_x)
        scroll_view(1, 0);
}

void handle_mouse()
{
    begin_mouse_pass();
    scroll_at_edges();
    if (pointer_buttons() != LEFT_BUTTON_ONLY) {
        right_button_stage();
        return;
    }
    next_claimant = 0;
    claimed = false;
    ask_claimants();
}

void select_block()
{
    sel_x1 = pointer_x() / cell_px();
    sel_y1 = pointer_y() / cell_px();
    begin_mode(SELECTING);
}
