// Paths and vegetation of the default tile set, drawn over the shared grounds.
#include "tools/make_art/art_paint.h"
#include "tools/make_art/tile_parts.h"

// Draws the path and plant tiles into a bitmap the caller passes. Each tile lays a shared ground
// over it first, then paints its subject from back to front, so a later shape hides whatever it
// overlaps. The path tiles take their band from the same two constants, which is what lets them
// join side by side. The other shapes use literal coordinates laid out for pixels 0 to 39, which
// do not follow TILE_LAST.
constexpr int PATH_NEAR = 12;  // first pixel of a path band across the tile
// Keep PATH_NEAR + PATH_FAR equal to the last pixel (12 + 27 = 39): the band then sits centred,
// and a turned or mirrored path tile still meets its neighbour.
constexpr int PATH_FAR = 27;   // last pixel of a path band

static void dirt(BITMAP *bmp, int x1, int y1, int x2, int y2)
{
    grain_area(bmp, x1, y1, x2, y2, rgb(164, 122, 72), rgb(138, 100, 58), rgb(186, 146, 92), 23);
}

void tile_path_across(BITMAP *bmp)
{
    ground_grass(bmp);
    dirt(bmp, 0, PATH_NEAR, TILE_LAST, PATH_FAR);
}

void tile_path_down(BITMAP *bmp)
{
    ground_grass(bmp);
    dirt(bmp, PATH_NEAR, 0, PATH_FAR, TILE_LAST);
}

void tile_path_cross(BITMAP *bmp)
{
    ground_grass(bmp);
    dirt(bmp, 0, PATH_NEAR, TILE_LAST, PATH_FAR);
    dirt(bmp, PATH_NEAR, 0, PATH_FAR, TILE_LAST);
}

void tile_path_corner(BITMAP *bmp)
{
    ground_grass(bmp);
    // Both arms start at PATH_NEAR, so this bend opens only to the right and the bottom.
    dirt(bmp, PATH_NEAR, PATH_NEAR, TILE_LAST, PATH_FAR);
    dirt(bmp, PATH_NEAR, PATH_NEAR, PATH_FAR, TILE_LAST);
}

void tile_stepping_stones(BITMAP *bmp)
{
    ground_water(bmp);
    const int stones[][2] = {{8, 31}, {20, 20}, {32, 8}};
    for (const auto &s : stones) {
        outlined_circle(bmp, s[0], s[1], 7, rgb(156, 150, 140), rgb(64, 62, 60));
        circlefill(bmp, s[0] - 2, s[1] - 2, 2, rgb(200, 196, 188));
    }
}

void tile_tree(BITMAP *bmp)
{
    ground_grass(bmp);
    rectfill(bmp, 16, 26, 23, 38, rgb(100, 62, 30));
    // The crown goes over the trunk's top; it reaches down to row 31, leaving the trunk in view
    // below.
    outlined_circle(bmp, 20, 16, 15, rgb(34, 116, 40), rgb(14, 58, 20));
    circlefill(bmp, 14, 11, 5, rgb(72, 160, 64));
}

void tile_pine(BITMAP *bmp)
{
    ground_grass(bmp);
    rectfill(bmp, 17, 32, 22, 38, rgb(100, 62, 30));
    // Tiers go from the lowest up, each base hiding the tip of the tier beneath: the middle one
    // ends at row 26, the lowest starts at 14.
    triangle(bmp, 20, 14, 3, 34, 36, 34, rgb(14, 70, 42));
    triangle(bmp, 20, 7, 6, 26, 33, 26, rgb(20, 88, 52));
    triangle(bmp, 20, 1, 10, 16, 29, 16, rgb(30, 108, 64));
}

void tile_bush(BITMAP *bmp)
{
    ground_grass(bmp);
    const int blobs[][2] = {{12, 25}, {28, 25}, {20, 15}};
    for (const auto &b : blobs)
        outlined_circle(bmp, b[0], b[1], 10, rgb(86, 118, 34), rgb(40, 60, 18));
    // Berries wait for their own loop, or a later blob could cover them.
    const int berries[][2] = {{11, 23}, {27, 21}, {20, 12}, {29, 30}, {15, 31}};
    for (const auto &b : berries)
        circlefill(bmp, b[0], b[1], 2, rgb(214, 36, 48));
}

static void flower(BITMAP *bmp, int x, int y, int petals, int heart)
{
    const int spread = 3;
    circlefill(bmp, x - spread, y, 3, petals);
    circlefill(bmp, x + spread, y, 3, petals);
    circlefill(bmp, x, y - spread, 3, petals);
    circlefill(bmp, x, y + spread, 3, petals);
    // The heart comes last to cover the centre, where the four petals meet.
    circlefill(bmp, x, y, 2, heart);
}

void tile_flowers(BITMAP *bmp)
{
    ground_grass(bmp);
    const int yellow = rgb(250, 222, 40), orange = rgb(240, 130, 20);
    flower(bmp, 9, 9, rgb(230, 40, 50), yellow);
    flower(bmp, 29, 11, rgb(250, 250, 250), yellow);
    flower(bmp, 19, 21, rgb(210, 70, 210), yellow);
    flower(bmp, 9, 31, yellow, orange);
    flower(bmp, 30, 31, rgb(230, 40, 50), yellow);
}

void tile_cactus(BITMAP *bmp)
{
    ground_sand(bmp);
    const int green = rgb(52, 138, 62), rib = rgb(30, 96, 42);
    ellipsefill(bmp, 20, 36, 10, 3, rgb(176, 154, 96));
    rectfill(bmp, 16, 8, 23, 36, green);
    circlefill(bmp, 19, 8, 4, green);
    rectfill(bmp, 6, 17, 15, 22, green);
    rectfill(bmp, 6, 9, 11, 22, green);
    rectfill(bmp, 24, 21, 33, 26, green);
    rectfill(bmp, 28, 13, 33, 26, green);
    rectfill(bmp, 19, 6, 20, 36, rib);
}

static void mushroom(BITMAP *bmp, int x, int y, int r)
{
    rectfill(bmp, x - 2, y, x + 2, y + r + 2, rgb(236, 228, 206));
    // The cap hides the stem's top. Its half height is a whole-number two thirds of r: 9 gives 6,
    // 7 gives 4.
    ellipsefill(bmp, x, y, r, r * 2 / 3, rgb(200, 28, 32));
    circlefill(bmp, x - r / 2, y - 1, 1, rgb(255, 255, 255));
    circlefill(bmp, x + r / 2, y - 2, 1, rgb(255, 255, 255));
}

void tile_mushrooms(BITMAP *bmp)
{
    ground_grass(bmp);
    mushroom(bmp, 12, 16, 9);
    mushroom(bmp, 29, 27, 7);
    mushroom(bmp, 28, 8, 5);
}
