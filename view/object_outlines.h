// The objects a level carries drawn over the view's tiles, when the
// objects' switch is on: every object of each visible object layer as an
// outline, with its name above it, in OBJECT_COLOUR. Rectangles and
// ellipses in their box, a point as a small diamond, a polygon closed, a
// polyline open, a tile object as its tile's box (its place is the tile's
// bottom-left corner, as Tiled has it); each turned by its rotation about
// its place, and scaled from the level's cell size to the zoom's cells.
#pragma once
#include "view/frame_view.h"

constexpr int POINT_MARK_PX = 3;        // a point's diamond: its corners this far from the point
constexpr int ELLIPSE_SEGMENTS = 32;    // straight pieces of an ellipse's outline
constexpr int OBJECT_NAME_GAP_PX = 2;   // between an outline's top and the name above it

void draw_objects(const frame_view &v);
