// The mouse on the map, polled once per pass of the frame loop.
#pragma once

void handle_mouse();
void scroll_at_edges();
void select_block();
