// Presents the composed frame: status overlay, pointer, one blit after
// vsync. The frame loop is its one caller.
#pragma once

void present_frame();
