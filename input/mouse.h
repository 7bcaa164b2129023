// The mouse on the map, polled once per pass of the frame loop.
#pragma once
#include "input/commands.h"

// Edge scrolling, then a left press handed to the panel, the radar's title
// bar or the block selection, or painting; then a right press picks.
void handle_mouse();
void scroll_at_edges();
// Puts the first corner at the pointer; the selection's mode then holds
// the passes while a shift key and the left button stay down.
void select_block();
// What the pointer does on the map, for the help.
help_rows pointer_help();
