#include "input/pointer_edit.h"

#include <allegro.h>

#include "input/quit_request.h"
#include "map/map_edit.h"
#include "map/map_grid.h"
#include "view/readout.h"

cell_pos mouse_cell() { return cell_at(mouse_x, mouse_y); }

void paint_cell()
{
    const cell_pos c = mouse_cell();
    print_readout(c);
    paint_at(c, current_tile);
}

void pick_cell()
{
    const cell_pos c = mouse_cell();
    print_readout(c);
    pick_at(c);
}

void paste_block()
{
    const cell_pos at = mouse_cell();
    paste_clip_at(at.x, at.y);
    // One press pastes once: hold here until the key is let go, or the run is to end.
    while (key[KEY_V] && !quit_requested()) {
    }
}
