// Everything draw_frame draws from, so that a frame about to be drawn from
// the same sources as the last one is known to be that frame, undrawn.
#pragma once

// True when the sources are as they were at the last call; either way they
// are taken as the last.
bool frame_sources_unchanged();
// Something was drawn into the frame beyond draw_frame (the readout of a
// paint or pick), so the frame is no longer the one its sources give.
void note_frame_drawn_over();
