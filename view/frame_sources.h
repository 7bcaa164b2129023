// Whether two frames show the same, field by field of everything a frame
// shows: a frame about to be composed from the same view as the one in
// the buffer is known to be that frame, undrawn.
#pragma once
#include "view/frame_view.h"

bool same_frame(const frame_view &a, const frame_view &b);
bool same_notice(const notice_view &a, const notice_view &b);
