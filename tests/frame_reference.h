// The straightforward composition of one frame: the whole buffer cleared,
// then every step drawn with the library's own calls. The oracle that the
// editor's composition is compared with and timed against.
#pragma once

void draw_frame_reference();
