// The tool panel's buttons and the dragging of both windows. Each starts
// a mode that holds the passes until the left button is released.
#pragma once
#include "input/pointer.h"

// The grab zones, tested against the pointer as it is at the call; both
// leave out the outermost pixel rows and columns on their strict sides.
bool pointer_in_panel_window();
bool pointer_on_radar_title();
bool panel_window_at(int x, int y);  // the same tests at screen pixel (x, y)
bool radar_title_at(int x, int y);

// Runs the panel's buttons (rows of the command table, input/commands.h)
// under the pointer, then waits for the release; where no button acted,
// drags the panel.
void panel_click();
void drag_radar();

// The buttons' actions, for the command table; each returns whether it
// counts as a button press: the tile buttons only when the number changed.
bool panel_tile_up();
bool panel_tile_down();
bool panel_save();
bool panel_load();
bool panel_fill();
bool panel_grid();
