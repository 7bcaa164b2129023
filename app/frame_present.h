// Presents the composed frame: status overlay, pointer, one blit after
// vsync; and the notice over the frame last presented. The frame loop is
// its one caller.
#pragma once
#include "view/frame_view.h"

void present_frame();
// The pointer and the frame rate figure are as the last present drew them.
bool overlay_as_presented();
// The frame last presented stands, its sources and the pointer unchanged:
// counted as presented, and the pass sleeps to the retrace.
void present_same_frame();
// The frame last presented, its pointer and status lines as they showed,
// with the notice composed over it, presented as a frame is at every
// scale; the frames after it count as new.
void present_notice(const notice_view &n);
