// Presents the composed frame: status overlay, pointer, one blit after
// vsync. The frame loop is its one caller.
#pragma once

void present_frame();
// The pointer and the frame rate figure are as the last present drew them.
bool overlay_as_presented();
// The frame last presented stands, its sources and the pointer unchanged:
// counted as presented, and the pass sleeps to the retrace.
void present_same_frame();
