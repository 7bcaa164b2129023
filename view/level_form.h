// The form of a new level (Ctrl+N), a box over the middle of the frame:
// the file name and the size as typed, the field typing goes to framed,
// the file the name gives, and why the last Enter was refused.
#pragma once
#include "view/frame_view.h"

constexpr int FORM_X1 = 120;            // the box, corners included
constexpr int FORM_Y1 = 150;
constexpr int FORM_X2 = 519;
constexpr int FORM_Y2 = 309;

void draw_level_form(const frame_view &v);
