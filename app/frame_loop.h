// The frame loop: one pass after another until Escape, the window's close
// button or a quit signal, each pass presenting at most one frame.
#pragma once

void main_loop();
