// The desktop icon: a corner of a map in the editor's grid, drawn from the
// default tiles, one cell lit as the editor lights a selection.
#pragma once
#include <allegro.h>

#include "view/art_layout.h"

// Draws the icon over the whole of an ICON_PX square bitmap.
void draw_icon(BITMAP *bmp);
