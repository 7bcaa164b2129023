#include "map/map_edit.h"

#include <allegro.h>

#include "app/app_shell.h"
#include "map/map_grid.h"

constexpr int READOUT_X = 165;  // screen position of the cell coordinate readout
constexpr int READOUT_Y = 450;

cell_pos mouse_cell() { return cell_at(mouse_x, mouse_y); }

// Shown in the frame being composed, also for a cell past the map's edge,
// so the user sees why nothing was painted there.
static void print_readout(cell_pos c)
{
    textprintf(buffer, font, READOUT_X, READOUT_Y, LIGHT_TEXT, "karte_x: %i  karte_y: %i", c.x, c.y);
}

void paint_cell()
{
    const cell_pos c = mouse_cell();
    print_readout(c);
    if (cell_in_map(c))
        map_cells[cell_index(c.x, c.y)] = static_cast<uint16_t>(current_tile);
}

void pick_cell()
{
    const cell_pos c = mouse_cell();
    print_readout(c);
    if (cell_in_map(c))
        current_tile = map_cells[cell_index(c.x, c.y)];
}

void paste_block()
{
    const cell_pos at = mouse_cell();
    paste_clip_at(at.x, at.y);
    // One press pastes once: hold here until the key is let go.
    while (key[KEY_V]) {
    }
}
