// Grounds, floors and walls of the default tile set.
#include "tools/make_art/art_paint.h"
#include "tools/make_art/tile_parts.h"

// Paints grounds, floors and walls into a bitmap the caller passes, keeping no state of its own
// between calls. A painter covers the whole tile first, with one fill or with pieces that leave no
// gap, then adds detail on top, so later calls win. Patterns with staggered rows start every odd
// row at a negative x and may run past the right edge, relying on Allegro to clip at the bitmap's
// border. Shades that vary from piece to piece are picked by hashing the piece's position.
constexpr int BRICK_ROW = 10;     // brick course height including mortar
constexpr int BRICK_LEN = 20;     // brick length including mortar
constexpr int MORTAR = 2;         // mortar joint width
// A 40-pixel tile holds four cells, an even number, so the checkerboard keeps alternating across
// neighbouring tiles.
constexpr int CELL = 10;          // cobble and checker cell side
constexpr int PLANK = 8;          // floor plank width
// Keep it even: beveled_blocks uses half of it as the course height, and staggered rows shift by
// half.
constexpr int BLOCK_SIDE = 20;    // stone, metal and sandstone block side

void ground_void(BITMAP *bmp) { clear_to_color(bmp, rgb(16, 16, 24)); }
void ground_grass(BITMAP *bmp) { grain(bmp, rgb(64, 148, 56), rgb(48, 120, 44), rgb(88, 172, 72), 2); }
void ground_sand(BITMAP *bmp) { grain(bmp, rgb(222, 200, 132), rgb(196, 174, 108), rgb(238, 220, 160), 4); }

// (x, y) is the left foot of the crest, which peaks 2 pixels higher at x + 4 and comes down at x +
// 8.
static void wave(BITMAP *bmp, int x, int y, int colour)
{
    thick_line(bmp, x, y, x + 4, y - 2, 1, colour);
    thick_line(bmp, x + 4, y - 2, x + 8, y, 1, colour);
}

void ground_water(BITMAP *bmp)
{
    clear_to_color(bmp, rgb(48, 108, 208));
    const int crest = rgb(150, 200, 244);
    // Rows lie at y 8, 20 and 32. Crests start at x 2 and 22, or at 12 and 32 in the middle row,
    // whose last one is cut by the tile's edge.
    for (int row = 0; row < 3; ++row)
        for (int x = (row % 2) * 10 + 2; x < TILE_LAST; x += 20)
            wave(bmp, x, 8 + row * 12, crest);
}

void tile_earth(BITMAP *bmp) { grain(bmp, rgb(120, 84, 52), rgb(96, 66, 40), rgb(142, 104, 66), 1); }

// (x, y) is the root, from which three blades fan upwards; the middle one rises 9 pixels, so a
// root at row 12 reaches row 3.
static void tuft(BITMAP *bmp, int x, int y, int colour)
{
    thick_line(bmp, x, y, x - 4, y - 7, 1, colour);
    thick_line(bmp, x, y, x, y - 9, 1, colour);
    thick_line(bmp, x, y, x + 4, y - 7, 1, colour);
}

void tile_meadow(BITMAP *bmp)
{
    grain(bmp, rgb(36, 96, 36), rgb(28, 78, 28), rgb(48, 116, 44), 3);
    const int blade = rgb(150, 214, 90);
    const int spots[][2] = {{8, 14}, {27, 12}, {18, 27}, {33, 33}, {6, 36}};
    for (const auto &s : spots)
        tuft(bmp, s[0], s[1], blade);
}

void tile_deep_water(BITMAP *bmp)
{
    grain(bmp, rgb(16, 34, 110), rgb(10, 22, 80), rgb(26, 48, 134), 5);
    const int crest = rgb(70, 100, 180);
    wave(bmp, 6, 12, crest);
    wave(bmp, 24, 28, crest);
}

void tile_rock(BITMAP *bmp)
{
    grain(bmp, rgb(96, 92, 88), rgb(80, 76, 72), rgb(108, 104, 100), 6);
    // Centre and radius. The boulders nearly touch without overlapping: the first two centres are
    // about 17.5 apart and their radii add up to 17.
    const int boulders[][3] = {{12, 12, 9}, {29, 16, 8}, {17, 30, 9}};
    for (const auto &b : boulders) {
        outlined_circle(bmp, b[0], b[1], b[2], rgb(152, 148, 142), rgb(56, 54, 52));
        circlefill(bmp, b[0] - 3, b[1] - 3, 2, rgb(196, 192, 186));
    }
}

void tile_gravel(BITMAP *bmp)
{
    grain(bmp, rgb(150, 140, 124), rgb(112, 104, 94), rgb(192, 184, 170), 8);
    speckle(bmp, rgb(84, 78, 70), 9, 22);
}

void tile_snow(BITMAP *bmp) { grain(bmp, rgb(236, 240, 248), rgb(196, 210, 236), rgb(255, 255, 255), 10); }

void tile_ice(BITMAP *bmp)
{
    clear_to_color(bmp, rgb(150, 206, 232));
    const int shine = rgb(232, 248, 255);
    thick_line(bmp, 0, 12, 12, 0, 1, shine);
    thick_line(bmp, 4, 34, 34, 4, 2, shine);
    thick_line(bmp, 22, 39, 39, 22, 1, shine);
    thick_line(bmp, 6, 20, 16, 28, 0, rgb(90, 150, 190));
}

void tile_lava(BITMAP *bmp)
{
    clear_to_color(bmp, rgb(196, 52, 16));
    const int crust = rgb(84, 20, 10);
    // Each line starts where the previous one ended, making one crack from the left edge to the
    // right.
    thick_line(bmp, 0, 20, 12, 17, 1, crust);
    thick_line(bmp, 12, 17, 22, 25, 1, crust);
    thick_line(bmp, 22, 25, 39, 22, 1, crust);
    const int blobs[][3] = {{10, 8, 5}, {29, 10, 4}, {28, 32, 6}, {9, 31, 4}};
    for (const auto &b : blobs) {
        circlefill(bmp, b[0], b[1], b[2], rgb(250, 176, 36));
        circlefill(bmp, b[0], b[1], b[2] / 2, rgb(255, 240, 140));
    }
}

// x is the left column of a stem 2 pixels wide. The head is drawn second, over the stem's top 6
// rows, and is one pixel wider on each side.
static void reed(BITMAP *bmp, int x, int y)
{
    rectfill(bmp, x, y, x + 1, y + 12, rgb(150, 132, 64));
    rectfill(bmp, x - 1, y, x + 2, y + 5, rgb(92, 56, 28));
}

void tile_swamp(BITMAP *bmp)
{
    grain(bmp, rgb(84, 92, 44), rgb(64, 72, 34), rgb(102, 110, 56), 12);
    const int murk = rgb(36, 52, 40);
    ellipsefill(bmp, 13, 27, 10, 6, murk);
    ellipsefill(bmp, 29, 11, 8, 5, murk);
    reed(bmp, 30, 20);
    reed(bmp, 34, 24);
    reed(bmp, 6, 6);
}

void tile_cobbles(BITMAP *bmp)
{
    clear_to_color(bmp, rgb(52, 44, 36));
    const int greys[] = {rgb(112, 104, 92), rgb(128, 120, 106), rgb(96, 90, 80)};
    for (int row = 0; row * CELL < TILE_LAST; ++row)
        for (int x = -(row % 2) * CELL / 2; x < TILE_LAST; x += CELL) {
            int y = row * CELL;
            int face = greys[art_hash(x, y, 13) % 3];
            // The face fills 8 of the cell's 10 pixels, so two neighbours leave a joint 2 pixels
            // wide, as do two tiles laid side by side.
            rectfill(bmp, x + 1, y + 1, x + CELL - 2, y + CELL - 2, face);
            rectfill(bmp, x + 2, y + 1, x + CELL - 3, y + 2, rgb(156, 148, 132));
        }
}

void tile_wood_floor(BITMAP *bmp)
{
    const int boards[] = {rgb(168, 116, 62), rgb(150, 102, 54)};
    const int seam = rgb(84, 54, 28);
    for (int row = 0; row * PLANK <= TILE_LAST; ++row) {
        int y = row * PLANK;
        rectfill(bmp, 0, y, TILE_LAST, y + PLANK - 1, boards[row % 2]);
        // The seam takes the last rows of the plank itself, so planks stay PLANK apart.
        rectfill(bmp, 0, y + PLANK - MORTAR, TILE_LAST, y + PLANK - 1, seam);
        // Gives an even column from 4 to 34, so the joint, 2 pixels wide, stays clear of the
        // tile's sides. Hashing the row lets the boards break at different places.
        int joint = 4 + static_cast<int>(art_hash(row, 0, 14) % 16) * 2;
        rectfill(bmp, joint, y, joint + 1, y + PLANK - 1, seam);
    }
}

void tile_checker_floor(BITMAP *bmp)
{
    const int squares[] = {rgb(228, 226, 216), rgb(80, 92, 124)};
    // x and y are multiples of CELL, so the division is exact: (10, 0) gives 1 and (10, 10) gives
    // 2, which is square 0 again.
    for (int y = 0; y < TILE_LAST; y += CELL)
        for (int x = 0; x < TILE_LAST; x += CELL)
            rectfill(bmp, x, y, x + CELL - 1, y + CELL - 1, squares[(x + y) / CELL % 2]);
}

void tile_carpet(BITMAP *bmp)
{
    const int red = rgb(150, 24, 44), gold = rgb(226, 184, 64);
    clear_to_color(bmp, red);
    rectfill(bmp, 4, 4, 35, 35, gold);
    // Red over gold leaves a gold border 4 pixels wide.
    rectfill(bmp, 8, 8, 31, 31, red);
    int diamond[] = {20, 11, 29, 20, 20, 29, 11, 20};
    polygon(bmp, 4, diamond, gold);
}

void tile_brick_wall(BITMAP *bmp)
{
    clear_to_color(bmp, rgb(200, 196, 188));
    const int reds[] = {rgb(172, 60, 44), rgb(150, 50, 38), rgb(188, 74, 54)};
    for (int row = 0; row * BRICK_ROW < TILE_LAST; ++row)
        for (int x = -(row % 2) * BRICK_LEN / 2; x < TILE_LAST; x += BRICK_LEN) {
            int y = row * BRICK_ROW;
            // The fill shows through as mortar: a brick covers 18 by 8 pixels of its 20 by 10
            // place, with the joint at its right and bottom only, so stacked tiles do not double
            // it.
            rectfill(bmp, x, y, x + BRICK_LEN - MORTAR - 1, y + BRICK_ROW - MORTAR - 1,
                     reds[art_hash(x, y, 17) % 3]);
        }
}

// The parameter mortar is a colour, while the constant MORTAR is the joint's width. Courses are
// half a block side high, so a face is 18 by 8 pixels.
static void beveled_blocks(BITMAP *bmp, int mortar, int face, int light, int dark)
{
    clear_to_color(bmp, mortar);
    for (int row = 0; row * BLOCK_SIDE / 2 < TILE_LAST; ++row)
        for (int x = -(row % 2) * BLOCK_SIDE / 2; x < TILE_LAST; x += BLOCK_SIDE) {
            int y = row * BLOCK_SIDE / 2;
            raised_box(bmp, x, y, x + BLOCK_SIDE - MORTAR - 1, y + BLOCK_SIDE / 2 - MORTAR - 1, MORTAR,
                       face, light, dark);
        }
}

void ground_stone_wall(BITMAP *bmp)
{
    beveled_blocks(bmp, rgb(36, 38, 44), rgb(128, 130, 138), rgb(170, 172, 180), rgb(88, 90, 98));
}

void tile_palisade(BITMAP *bmp)
{
    // No fill is needed, as posts 8 pixels wide cover columns 0 to 39 exactly. The bands must
    // follow them to lie across the posts.
    for (int x = 0; x < TILE_LAST; x += PLANK)
        raised_box(bmp, x, 0, x + PLANK - 1, TILE_LAST, MORTAR, rgb(130, 84, 44), rgb(166, 112, 62),
                   rgb(76, 46, 22));
    const int band = rgb(64, 60, 56);
    rectfill(bmp, 0, 8, TILE_LAST, 11, band);
    rectfill(bmp, 0, 28, TILE_LAST, 31, band);
}

void tile_hedge(BITMAP *bmp)
{
    clear_to_color(bmp, rgb(20, 64, 28));
    for (int row = 0; row < 6; ++row)
        for (int x = (row % 2) * 4; x <= TILE_LAST + 4; x += 8) {
            int y = row * 7 + 2;
            circlefill(bmp, x, y, 4, rgb(38, 100, 44));
            circlefill(bmp, x - 1, y - 1, 2, rgb(70, 140, 64));
        }
}

void tile_metal_wall(BITMAP *bmp)
{
    clear_to_color(bmp, rgb(56, 64, 76));
    // With radius 2, an inset of 4 keeps the rivet on pixels 2 to 6 of the block, just inside the
    // bevel on pixels 0 and 1.
    const int rivet = rgb(48, 54, 64), inset = 4;
    for (int y = 0; y < TILE_LAST; y += BLOCK_SIDE)
        for (int x = 0; x < TILE_LAST; x += BLOCK_SIDE) {
            int x2 = x + BLOCK_SIDE - 1, y2 = y + BLOCK_SIDE - 1;
            raised_box(bmp, x, y, x2, y2, MORTAR, rgb(120, 134, 154), rgb(176, 188, 206), rgb(60, 68, 82));
            circlefill(bmp, x + inset, y + inset, 2, rivet);
            circlefill(bmp, x2 - inset, y + inset, 2, rivet);
            circlefill(bmp, x + inset, y2 - inset, 2, rivet);
            circlefill(bmp, x2 - inset, y2 - inset, 2, rivet);
        }
}

void tile_sandstone_wall(BITMAP *bmp)
{
    clear_to_color(bmp, rgb(120, 94, 54));
    for (int row = 0; row * BLOCK_SIDE < TILE_LAST; ++row)
        for (int x = -(row % 2) * BLOCK_SIDE / 2; x < TILE_LAST; x += BLOCK_SIDE) {
            int y = row * BLOCK_SIDE;
            raised_box(bmp, x, y, x + BLOCK_SIDE - MORTAR - 1, y + BLOCK_SIDE - MORTAR - 1, MORTAR + 1,
                       rgb(214, 186, 120), rgb(240, 220, 166), rgb(164, 136, 82));
        }
}
