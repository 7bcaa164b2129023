#include "tools/make_art/tile_transitions.h"

#include <cmath>

#include "tools/make_art/art_paint.h"
#include "tools/make_art/tile_parts.h"

namespace {

constexpr int BLOCK = 2;                // the grain's block, so an edge survives a halving blit as the texture does
constexpr double EDGE_AT = 0.5;         // where the blend of the corners turns from one ground to the other
constexpr double RIM_HALF = 0.06;       // the rim along the edge, in the blend's units either side of it
constexpr double WOBBLE = 0.09;         // how far the edge wanders from its straight course inside a tile
constexpr double WOBBLE_WAVES = 3;      // its waves across a tile
constexpr double PI = 3.14159265358979323846;

enum terrain_number { GRASS = 1, SAND = 2, WATER = 3 };  // as the terrain set numbers them

struct ground {
    const char *name;
    void (*draw)(BITMAP *bmp);
    int tile;             // the set's whole tile of it
    terrain_number terrain;
    const char *colour;   // as Tiled shows the terrain
};
constexpr ground GROUNDS[] = {{"grass", ground_grass, 2, GRASS, "#409438"},
                              {"sand", ground_sand, 4, SAND, "#dec884"},
                              {"water", ground_water, 5, WATER, "#306cd0"}};

// A pair that meets: the first ground, the second drawn where the corners are the second's, and the rim between.
struct ground_pair {
    const ground &first, &second;
    int rim_r, rim_g, rim_b;
    const char *names[CORNER_WAYS];
};
// Corner bits of a transition: where the second ground lies.
constexpr int TL = 1, TR = 2, BR = 4, BL = 8;
const ground_pair PAIRS[GROUND_PAIRS] = {
    {GROUNDS[0], GROUNDS[1], 150, 132, 70,
     {"sand at the top left", "sand at the top right", "sand along the top", "sand at the bottom right",
      "sand at the top left and bottom right", "sand along the right", "grass at the bottom left",
      "sand at the bottom left", "sand along the left", "sand at the top right and bottom left",
      "grass at the bottom right", "sand along the bottom", "grass at the top right", "grass at the top left"}},
    {GROUNDS[1], GROUNDS[2], 214, 236, 248,
     {"water at the top left", "water at the top right", "water along the top", "water at the bottom right",
      "water at the top left and bottom right", "water along the right", "sand at the bottom left",
      "water at the bottom left", "water along the left", "water at the top right and bottom left",
      "sand at the bottom right", "water along the bottom", "sand at the top right", "sand at the top left"}},
};

// Transition i of a pair has the second ground at the corners of bits i + 1.
int corners_of(int way) { return way + 1; }

// How much of the second ground a point of the tile (u, v from 0 to 1)
// takes from the corners, blended across; the wobble is 0 at the tile's
// sides, so the edge meets the neighbour's where their corners meet.
double second_share(int corners, double u, double v)
{
    auto at = [&](int bit) { return corners & bit ? 1.0 : 0.0; };
    const double blend = at(TL) * (1 - u) * (1 - v) + at(TR) * u * (1 - v) + at(BR) * u * v + at(BL) * (1 - u) * v;
    return blend + WOBBLE * std::sin(PI * u) * std::sin(PI * v) * std::sin(2 * PI * WOBBLE_WAVES * (u + v) / 2);
}

BITMAP *drawn_ground(const ground &g)
{
    BITMAP *bmp = create_bitmap_ex(COLOUR_DEPTH, TILE_IMAGE_PX, TILE_IMAGE_PX);
    g.draw(bmp);
    return bmp;
}

}  // namespace

void draw_transition_tile(BITMAP *bmp, int index)
{
    if (index < 0 || index >= TRANSITION_TILES)
        return;
    const ground_pair &pair = PAIRS[index / CORNER_WAYS];
    const int corners = corners_of(index % CORNER_WAYS);
    BITMAP *first = drawn_ground(pair.first), *second = drawn_ground(pair.second);
    const int rim = rgb(pair.rim_r, pair.rim_g, pair.rim_b);
    for (int y = 0; y < TILE_IMAGE_PX; y += BLOCK)
        for (int x = 0; x < TILE_IMAGE_PX; x += BLOCK) {
            const double share = second_share(corners, (x + BLOCK / 2.0) / TILE_IMAGE_PX, (y + BLOCK / 2.0) / TILE_IMAGE_PX);
            BITMAP *from = share > EDGE_AT ? second : first;
            blit(from, bmp, x, y, x, y, BLOCK, BLOCK);
            if (std::fabs(share - EDGE_AT) < RIM_HALF)
                rectfill(bmp, x, y, x + BLOCK - 1, y + BLOCK - 1, rim);
        }
    destroy_bitmap(first);
    destroy_bitmap(second);
}

const char *transition_name(int index)
{
    return index >= 0 && index < TRANSITION_TILES ? PAIRS[index / CORNER_WAYS].names[index % CORNER_WAYS] : "";
}

static wang_id corner_id(int top_left, int top_right, int bottom_right, int bottom_left)
{
    return {0, uint8_t(top_right), 0, uint8_t(bottom_right), 0, uint8_t(bottom_left), 0, uint8_t(top_left)};
}

wang_set default_terrain_set()
{
    wang_set set;
    set.name = "ground";
    set.kind = wang_kind::corner;
    set.tile = FIRST_TRANSITION_TILE + CORNER_WAYS + 2;  // sand with water along the top: a shore
    for (const ground &g : GROUNDS) {
        set.colours.push_back({g.name, g.colour, g.tile, 1});
        set.tiles.push_back({g.tile, corner_id(g.terrain, g.terrain, g.terrain, g.terrain)});
    }
    for (int i = 0; i < TRANSITION_TILES; ++i) {
        const ground_pair &pair = PAIRS[i / CORNER_WAYS];
        const int corners = corners_of(i % CORNER_WAYS);
        auto at = [&](int bit) { return corners & bit ? pair.second.terrain : pair.first.terrain; };
        set.tiles.push_back({FIRST_TRANSITION_TILE + i, corner_id(at(TL), at(TR), at(BR), at(BL))});
    }
    return set;
}
