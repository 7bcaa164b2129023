// The notice box of the map file operations, drawn over a picture of the
// whole frame: the frame loop presents it, the input says what it shows.
#pragma once
#include <allegro.h>

#include "view/frame_view.h"

// The box and its text at their places in picture, a frame-sized bitmap.
void draw_notice(BITMAP *picture, const notice_view &n);
