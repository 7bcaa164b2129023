// Doors, bridges, markers and traps of the default tile set.
#include "tools/make_art/art_paint.h"
#include "tools/make_art/tile_parts.h"

constexpr int DOOR_LEFT = 8;     // door leaf inside its stone frame
constexpr int DOOR_RIGHT = 31;
constexpr int DOOR_TOP = 4;
// Both edges are inclusive, so the deck is 24 pixels across; the four 6-pixel courses of the stone
// bridge rely on that.
constexpr int DECK_NEAR = 8;     // bridge deck across the water, rails included
constexpr int DECK_FAR = 31;
constexpr int RAIL = 4;          // bridge rail thickness
constexpr int STEPS = 5;         // steps of a stair

static int yellow() { return rgb(250, 210, 40); }

void tile_wooden_door(BITMAP *bmp)
{
    ground_stone_wall(bmp);
    rectfill(bmp, DOOR_LEFT, DOOR_TOP, DOOR_RIGHT, TILE_LAST, rgb(40, 26, 14));
    // Inset on the left, right and top only: the leaf runs to the tile's bottom edge, so no
    // outline shows there.
    rectfill(bmp, DOOR_LEFT + 2, DOOR_TOP + 2, DOOR_RIGHT - 2, TILE_LAST, rgb(156, 100, 50));
    // The two seams split the leaf, columns 10 to 29, into planks 6, 4 and 6 pixels wide.
    rectfill(bmp, 16, DOOR_TOP + 2, 17, TILE_LAST, rgb(100, 62, 30));
    rectfill(bmp, 22, DOOR_TOP + 2, 23, TILE_LAST, rgb(100, 62, 30));
    rectfill(bmp, DOOR_LEFT + 2, 12, DOOR_RIGHT - 2, 14, rgb(56, 56, 60));
    rectfill(bmp, DOOR_LEFT + 2, 30, DOOR_RIGHT - 2, 32, rgb(56, 56, 60));
    circlefill(bmp, 26, 22, 2, yellow());
}

void tile_iron_door(BITMAP *bmp)
{
    ground_stone_wall(bmp);
    raised_box(bmp, DOOR_LEFT, DOOR_TOP, DOOR_RIGHT, TILE_LAST, 2, rgb(74, 88, 112), rgb(140, 154, 176),
               rgb(32, 38, 50));
    // These bands reuse the light edge colour and run the full width of the leaf, over the bevel
    // on both sides.
    rectfill(bmp, DOOR_LEFT, 12, DOOR_RIGHT, 14, rgb(140, 154, 176));
    rectfill(bmp, DOOR_LEFT, 30, DOOR_RIGHT, 32, rgb(140, 154, 176));
    circlefill(bmp, 20, 20, 3, rgb(0, 0, 0));
    triangle(bmp, 20, 20, 17, 27, 23, 27, rgb(0, 0, 0));
}

void tile_archway(BITMAP *bmp)
{
    ground_stone_wall(bmp);
    const int dark = rgb(8, 8, 10);
    // Radius 11 around x 20 spans columns 9 to 31, the same as the rectangle below, so the curve
    // runs into straight sides. The dark opening spans 11 to 29 and leaves a two-pixel rim at each
    // side.
    circlefill(bmp, 20, 17, 11, rgb(80, 82, 90));
    rectfill(bmp, 9, 17, 31, TILE_LAST, rgb(80, 82, 90));
    circlefill(bmp, 20, 18, 9, dark);
    rectfill(bmp, 11, 18, 29, TILE_LAST, dark);
}

void tile_portcullis(BITMAP *bmp)
{
    ground_stone_wall(bmp);
    const int bar = rgb(176, 176, 184);
    rectfill(bmp, 6, DOOR_TOP, 33, TILE_LAST, rgb(14, 14, 18));
    // Bars start at 8, 14, 20, 26 and 32; the last one ends at 33, flush with the opening.
    for (int x = 8; x < 33; x += 6)
        rectfill(bmp, x, DOOR_TOP, x + 1, TILE_LAST, bar);
    rectfill(bmp, 6, 14, 33, 15, bar);
    rectfill(bmp, 6, 26, 33, 27, bar);
    rectfill(bmp, 6, 36, 33, TILE_LAST, bar);
}

void tile_bridge_across(BITMAP *bmp)
{
    ground_water(bmp);
    const int boards[] = {rgb(176, 126, 68), rgb(150, 104, 52)};
    // Dividing x by 4 gives the board number, and its parity picks the colour: x 0 takes the
    // first, 4 the second, 8 the first again.
    for (int x = 0; x < TILE_LAST; x += 4)
        rectfill(bmp, x, DECK_NEAR, x + 3, DECK_FAR, boards[x / 4 % 2]);
    const int rail = rgb(88, 54, 26);
    // The rails lie within the deck, on rows 8-11 and 28-31, and go on last to cover the board
    // ends.
    rectfill(bmp, 0, DECK_NEAR, TILE_LAST, DECK_NEAR + RAIL - 1, rail);
    rectfill(bmp, 0, DECK_FAR - RAIL + 1, TILE_LAST, DECK_FAR, rail);
}

void tile_bridge_down(BITMAP *bmp)
{
    // Turning the finished tile takes the water round with the deck, and the top rail ends up on
    // the right.
    tile_bridge_across(bmp);
    quarter_turn(bmp);
}

void tile_stone_bridge(BITMAP *bmp)
{
    ground_water(bmp);
    // The sub-bitmap shares the tile's pixels, so the stones can be placed from row 0 and are
    // clipped to the deck.
    BITMAP *deck = create_sub_bitmap(bmp, 0, DECK_NEAR, TILE_IMAGE_PX, DECK_FAR - DECK_NEAR + 1);
    clear_to_color(deck, rgb(84, 80, 76));
    // Each course is 6 rows high, its first row left as mortar, and stones are 9 wide at a spacing
    // of 10. Odd courses shift by 5 so the upright joints don't line up.
    for (int row = 0; row < 4; ++row)
        for (int x = (row % 2) * 5; x < TILE_IMAGE_PX; x += 10)
            rectfill(deck, x, row * 6 + 1, x + 8, row * 6 + 5, rgb(150, 144, 134));
    destroy_bitmap(deck);
    const int parapet = rgb(196, 190, 178);
    rectfill(bmp, 0, DECK_NEAR, TILE_LAST, DECK_NEAR + 1, parapet);
    rectfill(bmp, 0, DECK_FAR - 1, TILE_LAST, DECK_FAR, parapet);
}

void tile_start(BITMAP *bmp)
{
    ground_void(bmp);
    outlined_circle(bmp, 20, 20, 17, rgb(30, 168, 70), rgb(170, 250, 170));
    triangle(bmp, 14, 9, 14, 31, 32, 20, rgb(255, 255, 255));
}

void tile_exit(BITMAP *bmp)
{
    ground_void(bmp);
    raised_box(bmp, 3, 3, 36, 36, 2, rgb(204, 36, 36), rgb(250, 120, 110), rgb(110, 14, 14));
    const int white = rgb(255, 255, 255);
    // A bar with an arrow pointing at it: the shaft meets the head at column 17, and the tip at 24
    // stops just short of the bar at 26.
    rectfill(bmp, 26, 9, 30, 30, white);
    rectfill(bmp, 8, 17, 17, 22, white);
    triangle(bmp, 17, 11, 17, 28, 24, 19, white);
}

// Draws the arrow pointing up, then turns the whole tile clockwise: 1 turn points right, 2 down, 3
// left.
static void arrow(BITMAP *bmp, int turns)
{
    ground_void(bmp);
    // Seven x, y pairs starting at the tip; the count given to polygon must match.
    int shape[] = {20, 3, 36, 19, 27, 19, 27, 36, 12, 36, 12, 19, 3, 19};
    polygon(bmp, 7, shape, yellow());
    for (int i = 0; i < turns; ++i)
        quarter_turn(bmp);
}

void tile_arrow_up(BITMAP *bmp) { arrow(bmp, 0); }
void tile_arrow_right(BITMAP *bmp) { arrow(bmp, 1); }
void tile_arrow_down(BITMAP *bmp) { arrow(bmp, 2); }
void tile_arrow_left(BITMAP *bmp) { arrow(bmp, 3); }

void tile_chest(BITMAP *bmp)
{
    ground_void(bmp);
    const int gold = rgb(236, 192, 56), edge = rgb(56, 30, 10);
    rectfill(bmp, 5, 8, 34, 34, edge);
    // The lid ends at row 17 and the body starts at 20, so the edge colour shows between them as a
    // seam. The gold bands and the lock plate are drawn later and cross it.
    rectfill(bmp, 7, 10, 32, 17, rgb(170, 106, 46));
    rectfill(bmp, 7, 20, 32, 32, rgb(140, 84, 34));
    rectfill(bmp, 10, 10, 12, 32, gold);
    rectfill(bmp, 27, 10, 29, 32, gold);
    rectfill(bmp, 17, 15, 22, 23, gold);
    rectfill(bmp, 19, 18, 20, 21, edge);
}

// Steps seen from above: going down they narrow into the dark, going up
// they narrow towards the light.
static void stairs(BITMAP *bmp, bool rising)
{
    clear_to_color(bmp, rgb(0, 0, 0));
    const int depth = TILE_IMAGE_PX / STEPS, inset_step = 3;
    for (int i = 0; i < STEPS; ++i) {
        // Rising runs 80, 120, 160, 200, 240 and descending 220, 172, 124, 76, 28. A sixth step
        // would leave the 0-255 range either way, so STEPS can't grow without changing these
        // factors.
        int shade = rising ? 80 + i * 40 : 220 - i * 48;
        // Rising steps are stacked from the bottom edge up: with a 40-pixel tile, depth is 8 and
        // step 0 covers rows 32-39, step 4 rows 0-7.
        int y = rising ? TILE_LAST - (i + 1) * depth + 1 : i * depth;
        int inset = i * inset_step;
        rectfill(bmp, inset, y, TILE_LAST - inset, y + depth - 1, rgb(shade, shade, shade - 10));
        // The two darker rows sit on the side facing the next, narrower step: the top when rising,
        // the bottom when descending.
        int edge_y = rising ? y : y + depth - 2;
        rectfill(bmp, inset, edge_y, TILE_LAST - inset, edge_y + 1, rgb(shade / 2, shade / 2, shade / 2));
    }
}

void tile_stairs_down(BITMAP *bmp) { stairs(bmp, false); }
void tile_stairs_up(BITMAP *bmp) { stairs(bmp, true); }

void tile_spikes(BITMAP *bmp)
{
    grain(bmp, rgb(76, 76, 82), rgb(60, 60, 66), rgb(90, 90, 96), 50);
    const int lit = rgb(220, 220, 230), shade = rgb(130, 130, 142);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // Even rows start at x -2 and odd ones at 3, staggering the spikes; whatever overhangs
            // the tile is clipped. Bases fall on rows 12, 25 and 38.
            int x = col * 10 + (row % 2) * 5 - 2, base = row * 13 + 12;
            // Both halves meet at x + 5, lit on the left and shaded on the right.
            triangle(bmp, x, base, x + 5, base - 10, x + 5, base, lit);
            triangle(bmp, x + 5, base, x + 5, base - 10, x + 10, base, shade);
        }
}

void tile_teleporter(BITMAP *bmp)
{
    ground_void(bmp);
    const int ring_radius[] = {18, 14, 11, 7, 4};
    const int ring_colour[] = {rgb(130, 40, 170), rgb(40, 8, 60), rgb(200, 90, 240), rgb(40, 8, 60),
                               rgb(255, 224, 255)};
    // Largest disc first, since each smaller one covers the middle and leaves a ring: radius 18
    // under 14 shows a band 4 pixels wide.
    for (int i = 0; i < 5; ++i)
        circlefill(bmp, 20, 20, ring_radius[i], ring_colour[i]);
}
