/*
 * Drawing helpers that paint straight into the caller's bitmap and keep nothing between calls.
 * Texture is chosen by hashing a block's position with a seed, so the same arguments give the same
 * pixels on every run. The solid shapes are layered, later fills covering most of earlier ones.
 */
#include "tools/make_art/art_paint.h"

#include <algorithm>
#include <cstdlib>

constexpr int BLOCK = 2;           // texture grain in pixels
constexpr int HASH_RANGE = 100;    // art_hash is taken modulo this for percentages

int rgb(int r, int g, int b)
{
    // The depth is passed explicitly, so the packed value doesn't follow Allegro's current colour
    // depth.
    return makecol_depth(COLOUR_DEPTH, r, g, b);
}

unsigned art_hash(int x, int y, int seed)
{
    // Unsigned arithmetic lets the products wrap, negative coordinates included.
    unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u ^
                 static_cast<unsigned>(seed) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

void grain(BITMAP *bmp, int base, int dark, int light, int seed)
{
    for (int y = 0; y < bmp->h; y += BLOCK)
        for (int x = 0; x < bmp->w; x += BLOCK) {
            unsigned pick = art_hash(x, y, seed) % HASH_RANGE;
            // Of 100 picks, 0-19 give dark, 20-34 light and 35-99 base.
            int colour = pick < 20 ? dark : pick < 35 ? light : base;
            rectfill(bmp, x, y, x + BLOCK - 1, y + BLOCK - 1, colour);
        }
}

// Uses the same hash as grain: with an equal seed, 20 percent hits exactly grain's dark blocks.
void speckle(BITMAP *bmp, int colour, int seed, int percent)
{
    for (int y = 0; y < bmp->h; y += BLOCK)
        for (int x = 0; x < bmp->w; x += BLOCK)
            if (art_hash(x, y, seed) % HASH_RANGE < static_cast<unsigned>(percent))
                rectfill(bmp, x, y, x + BLOCK - 1, y + BLOCK - 1, colour);
}

void thick_line(BITMAP *bmp, int x1, int y1, int x2, int y2, int radius, int colour)
{
    // Stepping along the longer axis leaves no gaps between discs; equal end points give zero
    // steps and one disc.
    int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int i = 0; i <= steps; ++i) {
        int x = steps ? x1 + (x2 - x1) * i / steps : x1;
        int y = steps ? y1 + (y2 - y1) * i / steps : y1;
        circlefill(bmp, x, y, radius, colour);
    }
}

void raised_box(BITMAP *bmp, int x1, int y1, int x2, int y2, int edge, int face, int light, int dark)
{
    rectfill(bmp, x1, y1, x2, y2, dark);
    rectfill(bmp, x1, y1, x2 - edge, y2 - edge, light);
    rectfill(bmp, x1 + edge, y1 + edge, x2 - edge, y2 - edge, face);
}

void grain_area(BITMAP *bmp, int x1, int y1, int x2, int y2, int base, int dark, int light, int seed)
{
    BITMAP *area = create_sub_bitmap(bmp, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
    // Coordinates restart at 0 in the sub-bitmap, so the corner is mixed into the seed to vary the
    // pattern between areas.
    grain(area, base, dark, light, seed + x1 * 7 + y1 * 13);
    destroy_bitmap(area);
}

void quarter_turn(BITMAP *bmp)
{
    // Without the copy, pixels would be overwritten before they are read.
    BITMAP *copy = create_bitmap_ex(COLOUR_DEPTH, bmp->w, bmp->h);
    blit(bmp, copy, 0, 0, 0, 0, bmp->w, bmp->h);
    int last = bmp->w - 1;
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x)
            putpixel(bmp, last - y, x, getpixel(copy, x, y));
    destroy_bitmap(copy);
}

void outlined_circle(BITMAP *bmp, int x, int y, int r, int fill, int edge)
{
    circlefill(bmp, x, y, r, edge);
    circlefill(bmp, x, y, r - 2, fill);
}
