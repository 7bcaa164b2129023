/*
 * Each handler flips one shared display flag and returns true.
 */
#include "input/view_toggles.h"

#include "view/overlay_state.h"

bool cell_line_key()
{
    cell_line_shown = !cell_line_shown;
    return true;
}

bool radar_colours_key()
{
    radar_tile_colours = !radar_tile_colours;
    return true;
}
