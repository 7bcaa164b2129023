// A painting stroke is one line to its user: each pass paints the cell
// under the pointer and, while the button has stayed down since the last
// pass, every cell on the straight line from the cell that pass painted,
// so a fast pointer leaves no gap.
#pragma once

void begin_mouse_pass();  // at the start of each pass's mouse handling
void paint_stroke();      // the paint of a press that nothing else claimed
