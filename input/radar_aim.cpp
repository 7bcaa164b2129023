#include "input/radar_aim.h"

#include "input/held_keys.h"
#include "input/input_mode.h"
#include "input/pointer.h"
#include "input/quit_request.h"
#include "input/view_steps.h"
#include "map/open_level.h"
#include "view/radar_panel.h"
#include "view/view_state.h"

namespace {

bool on_radar_image(int x, int y)
{
    return x >= radar_x && x < radar_x + RADAR_PX && y >= radar_y && y < radar_y + RADAR_PX;
}

// The cell under the pointer in the middle of the view, or as near as the bounds allow.
void centre_on_pointer()
{
    const cell_pos c = radar_cell_at(current_level(), pointer_x() - radar_x, pointer_y() - radar_y);
    move_view_to(c.x - view_cols() / 2, c.y - view_rows() / 2);
}

bool aiming()
{
    if (pointer_buttons() != LEFT_BUTTON_ONLY || quit_requested())
        return false;
    centre_on_pointer();
    return true;
}

const input_mode AIMING = {aiming, mode_frame::composed, true};

}  // namespace

bool ctrl_on_radar_image() { return ctrl_held() && on_radar_image(pointer_x(), pointer_y()); }

void aim_from_radar() { begin_mode(AIMING); }
