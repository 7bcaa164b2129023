// Presents the composed frame: status overlay, pointer, one blit after vsync.
// Called by the frame loop and by every inner loop that holds the mouse.
#pragma once

void present_frame();
