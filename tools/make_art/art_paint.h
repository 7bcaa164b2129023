// Small painting kit shared by the tile and panel art: colours, a fixed
// hash for repeatable texture, and bold shapes that survive halving.
#pragma once
#include <allegro.h>

#include "view/art_layout.h"

int rgb(int r, int g, int b);
unsigned art_hash(int x, int y, int seed);

// Fills the bitmap in 2 x 2 blocks so the texture survives a halving blit.
void grain(BITMAP *bmp, int base, int dark, int light, int seed);
void speckle(BITMAP *bmp, int colour, int seed, int percent);

void thick_line(BITMAP *bmp, int x1, int y1, int x2, int y2, int radius, int colour);
// A box lit from the top left: `edge` pixels of light and dark around the face.
void raised_box(BITMAP *bmp, int x1, int y1, int x2, int y2, int edge, int face, int light, int dark);
// Grain over a rectangle only, both corners included.
void grain_area(BITMAP *bmp, int x1, int y1, int x2, int y2, int base, int dark, int light, int seed);
// Turns the image a quarter clockwise in place (square bitmaps only).
void quarter_turn(BITMAP *bmp);
void outlined_circle(BITMAP *bmp, int x, int y, int r, int fill, int edge);
