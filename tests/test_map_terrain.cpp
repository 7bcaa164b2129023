// Painting with a terrain, on levels made in the test: complete corner and
// edge sets of two terrains against what their own definitions say each
// cell must show; how a tile is chosen among a set's; a level painted by
// hand, flipped tiles, tiles outside the set; one undo step a stroke.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/edit_history.h"
#include "map/terrain.h"
#include "tests/named_rows.h"

namespace {

constexpr int FIELD = 1, PAINTED = 2;  // the two terrains of the sets made here
constexpr int SIDE = 7;                // cells a side of the levels painted

// Terrain `a` or `b` at each of four places, by the bits of n: the first
// place's at bit 0.
terrain_id four_places(int n, const int (&places)[4])
{
    terrain_id id{};
    for (int i = 0; i < 4; ++i)
        id[places[i]] = uint8_t(n >> i & 1 ? PAINTED : FIELD);
    return id;
}

constexpr int CORNERS[4] = {W_TOP_LEFT, W_TOP_RIGHT, W_BOTTOM_RIGHT, W_BOTTOM_LEFT};
constexpr int EDGES[4] = {W_TOP, W_RIGHT, W_BOTTOM, W_LEFT};
constexpr int FIRST_TILE = 10;  // the sets' tiles are numbered from here, so no tile is its bits

// One tile for each of the 16 ways of giving the four places two terrains:
// tile FIRST_TILE + n has terrain 2 where n has a bit.
terrain_set complete_set(terrain_kind kind)
{
    std::vector<terrain_tile> tiles;
    for (int n = 0; n < 16; ++n)
        tiles.push_back({FIRST_TILE + n, four_places(n, kind == terrain_kind::corner ? CORNERS : EDGES)});
    return terrain_set_of(kind, {1, 1}, tiles);
}

int tile_of_bits(int n) { return FIRST_TILE + n; }
constexpr int ALL_FIELD = 0, ALL_PAINTED = 15;

// What a complete corner set's cell must show once the cells painted have
// given terrain 2 to their corners, worked out from the corners alone.
int corner_oracle(const std::vector<cell_pos> &painted, int x, int y)
{
    auto corner_painted = [&](int vx, int vy) {
        for (cell_pos p : painted)
            if ((vx == p.x || vx == p.x + 1) && (vy == p.y || vy == p.y + 1))
                return true;
        return false;
    };
    const bool tl = corner_painted(x, y), tr = corner_painted(x + 1, y), br = corner_painted(x + 1, y + 1),
               bl = corner_painted(x, y + 1);
    return tile_of_bits(tl | tr << 1 | br << 2 | bl << 3);
}

// The same for an edge set: an edge is painted when a cell on either side of it was.
int edge_oracle(const std::vector<cell_pos> &painted, int x, int y)
{
    auto was_painted = [&](int px, int py) {
        for (cell_pos p : painted)
            if (p.x == px && p.y == py)
                return true;
        return false;
    };
    const bool self = was_painted(x, y);
    const bool top = self || was_painted(x, y - 1), right = self || was_painted(x + 1, y),
               bottom = self || was_painted(x, y + 1), left = self || was_painted(x - 1, y);
    return tile_of_bits(top | right << 1 | bottom << 2 | left << 3);
}

level field_of(int tile) { return make_level(SIDE, SIDE, 1, tile_cell(tile)); }

struct stroke_case {
    const char *name;
    terrain_kind kind;
    std::vector<cell_pos> painted;  // in order, each with terrain 2
};
NAMED_ROW_PRINTER(stroke_case)

class terrain_strokes : public ::testing::TestWithParam<stroke_case> {};

// Every cell of the level, painted or not, shows the tile its own places call for.
TEST_P(terrain_strokes, EveryCellShowsTheTileItsPlacesCallFor)
{
    const stroke_case &c = GetParam();
    const terrain_set set = complete_set(c.kind);
    level lv = field_of(tile_of_bits(ALL_FIELD));
    for (cell_pos p : c.painted)
        paint_terrain_at(lv, 0, p, set, PAINTED);
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            const int want = c.kind == terrain_kind::corner ? corner_oracle(c.painted, x, y) : edge_oracle(c.painted, x, y);
            EXPECT_EQ(tile_of(level_cell(lv, 0, {x, y})), want) << "cell " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    rows, terrain_strokes,
    ::testing::Values(stroke_case{"one cell into a field, corners", terrain_kind::corner, {{3, 3}}},
                      stroke_case{"one cell into a field, edges", terrain_kind::edge, {{3, 3}}},
                      stroke_case{"a line across, corners", terrain_kind::corner, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
                      stroke_case{"a diagonal, corners", terrain_kind::corner, {{1, 1}, {2, 2}, {3, 3}}},
                      stroke_case{"an L, edges", terrain_kind::edge, {{2, 2}, {2, 3}, {3, 3}}},
                      stroke_case{"at the level's corner", terrain_kind::corner, {{0, 0}}},
                      stroke_case{"at the level's far edge", terrain_kind::edge, {{SIDE - 1, 3}}},
                      stroke_case{"a hole left in a block", terrain_kind::corner,
                                  {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}}),
    row_name());

TEST(terrain_paint, PaintingTheFieldBackLeavesNoTrace)
{
    const terrain_set set = complete_set(terrain_kind::corner);
    level lv = field_of(tile_of_bits(ALL_FIELD));
    paint_terrain_at(lv, 0, {3, 3}, set, PAINTED);
    for (int y = 2; y <= 4; ++y)
        for (int x = 2; x <= 4; ++x)
            paint_terrain_at(lv, 0, {x, y}, set, FIELD);
    for (int i = 0; i < SIDE * SIDE; ++i)
        EXPECT_EQ(tile_of(lv.layers[0].cells[i]), tile_of_bits(ALL_FIELD)) << "cell " << i;
}

// --- which tile of a set is chosen ---

struct choice_case {
    const char *name;
    std::vector<terrain_tile> tiles;
    std::vector<double> terrain_probability;
    terrain_id wanted;
    int chosen;
};
NAMED_ROW_PRINTER(choice_case)

constexpr terrain_id ALL_1 = {0, 1, 0, 1, 0, 1, 0, 1};
constexpr terrain_id TL_2 = {0, 1, 0, 1, 0, 1, 0, 2};   // terrain 2 at the top left only
constexpr terrain_id TOP_2 = {0, 2, 0, 1, 0, 1, 0, 2};  // at both top corners

class terrain_choice : public ::testing::TestWithParam<choice_case> {};

TEST_P(terrain_choice, TakesTheBestMatchThenTheLikeliestThenTheLowest)
{
    const choice_case &c = GetParam();
    const terrain_set set = terrain_set_of(terrain_kind::corner, c.terrain_probability, c.tiles);
    EXPECT_EQ(best_terrain_tile(set, c.wanted), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    rows, terrain_choice,
    ::testing::Values(
        choice_case{"the exact match", {{3, ALL_1}, {4, TL_2}, {5, TOP_2}}, {1, 1}, TL_2, 4},
        choice_case{"the lowest of equals", {{6, TL_2}, {4, TL_2}, {9, TL_2}}, {1, 1}, TL_2, 4},
        choice_case{"the likelier of equals", {{4, TL_2, 1}, {6, TL_2, 3}}, {1, 1}, TL_2, 6},
        choice_case{"a tile of probability 0 only when nothing else matches", {{4, TL_2, 0}, {6, TL_2, 0.01}},
                    {1, 1}, TL_2, 6},
        choice_case{"no exact match: the most corners", {{3, ALL_1}, {5, TOP_2}}, {1, 1}, TL_2, 3},
        choice_case{"no exact match, equal corners: the lower", {{7, {0, 2, 0, 2, 0, 1, 0, 2}}, {5, {0, 1, 0, 1, 0, 2, 0, 1}}},
                    {1, 1}, TL_2, 5},
        choice_case{"places wanted as 0 match any", {{3, ALL_1}, {4, TL_2}}, {1, 1}, {0, 0, 0, 0, 0, 0, 0, 2}, 4},
        choice_case{"edges of a corner set are not looked at", {{3, {2, 1, 2, 1, 2, 1, 2, 1}}, {4, ALL_1}}, {1, 1},
                    ALL_1, 3},
        choice_case{"a terrain's probability weighs the places left open",
                    {{3, ALL_1}, {4, {0, 2, 0, 2, 0, 2, 0, 2}}}, {0.5, 2}, {0, 0, 0, 0, 0, 0, 0, 0}, 4},
        choice_case{"a set without tiles", {}, {1}, ALL_1, -1},
        choice_case{"no tile with the terrain anywhere", {{3, ALL_1}}, {1, 1}, {0, 2, 0, 2, 0, 2, 0, 2}, -1}),
    row_name());

// --- a level painted by hand ---

TEST(terrain_paint, AFlippedTileIsReadAsItLies)
{
    const terrain_set set = complete_set(terrain_kind::corner);
    level lv = field_of(tile_of_bits(ALL_FIELD));
    // The tile with terrain 2 at its top right, mirrored: it shows it at the top left.
    const cell_t mirrored = tile_cell(tile_of_bits(2)) | FLIP_H;
    lv.layers[0].cells[cell_index(lv, 4, 4)] = mirrored;
    level_rebuilt(lv);
    terrain_id id;
    ASSERT_TRUE(cell_terrain(set, mirrored, id));
    EXPECT_EQ(id, four_places(1, CORNERS));
    // Painting the cell at its bottom right adds that corner to the one its flip shows.
    paint_terrain_at(lv, 0, {5, 5}, set, PAINTED);
    EXPECT_EQ(level_cell(lv, 0, {4, 4}), tile_cell(tile_of_bits(1 | 4)));
}

TEST(terrain_paint, ANeighbourOutsideTheSetStaysAsItIs)
{
    const terrain_set set = complete_set(terrain_kind::corner);
    constexpr int TREE = 3;
    level lv = field_of(TREE);
    lv.layers[0].cells[cell_index(lv, 2, 3)] = tile_cell(tile_of_bits(ALL_FIELD));
    level_rebuilt(lv);
    EXPECT_EQ(paint_terrain_at(lv, 0, {3, 3}, set, PAINTED), 2);
    EXPECT_EQ(tile_of(level_cell(lv, 0, {3, 3})), tile_of_bits(ALL_PAINTED));
    EXPECT_EQ(tile_of(level_cell(lv, 0, {2, 3})), tile_of_bits(2 | 4));  // its right corners
    for (cell_pos tree : {cell_pos{2, 2}, cell_pos{4, 3}, cell_pos{4, 4}})
        EXPECT_EQ(tile_of(level_cell(lv, 0, tree)), TREE);
}

TEST(terrain_paint, ACellThatAlreadyMatchesKeepsItsTile)
{
    std::vector<terrain_tile> tiles = complete_set(terrain_kind::corner).tiles;
    tiles.push_back({40, four_places(ALL_PAINTED, CORNERS)});  // a second tile of all terrain 2
    const terrain_set set = terrain_set_of(terrain_kind::corner, {1, 1}, tiles);
    level lv = field_of(40);
    EXPECT_EQ(paint_terrain_at(lv, 0, {3, 3}, set, PAINTED), 0);
    EXPECT_EQ(paint_terrain_at(lv, 0, {-1, 3}, set, PAINTED), 0);
    EXPECT_EQ(paint_terrain_at(lv, 0, {3, SIDE}, set, PAINTED), 0);
}

TEST(terrain_paint, AStrokeIsOneUndoStep)
{
    const terrain_set set = complete_set(terrain_kind::corner);
    level lv = field_of(tile_of_bits(ALL_FIELD));
    reset_history(lv);
    const std::vector<cell_t> before = lv.layers[0].cells;
    for (int x = 1; x <= 4; ++x)
        paint_terrain_at(lv, 0, {x, 3}, set, PAINTED);
    ASSERT_TRUE(record_step(lv));
    EXPECT_EQ(undo_steps(), 1);
    ASSERT_TRUE(undo_step(lv));
    EXPECT_EQ(lv.layers[0].cells, before);
    ASSERT_TRUE(redo_step(lv));
    EXPECT_EQ(tile_of(level_cell(lv, 0, {2, 3})), tile_of_bits(ALL_PAINTED));
}

}  // namespace
