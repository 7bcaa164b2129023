// The tile palette's page of terrains drawn over the whole frame: each
// terrain of the tile set with its tile and its name, its set's after it,
// the terrain in hand framed, the one under the pointer framed inside and
// named on the caption line with the page; or, for a set without
// terrains, what would bring them. The page's layout is view/terrain_page.h.
#pragma once
#include "view/frame_view.h"

void draw_terrain_palette(const frame_view &v);
