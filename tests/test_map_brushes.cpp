// The stamp and the random brush as plain data: a stamp cut from a sheet
// and from the copied block, mirrored as a whole, laid with its empty cells
// leaving the level's, and the places a stroke lays it; the random pick's
// share of each tile with a fixed seed, evenly and by probability.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "map/brush_stamp.h"
#include "map/random_brush.h"
#include "tests/named_rows.h"

namespace {

constexpr cell_t E = CELL_EMPTY;

// A 3 x 2 stamp of tiles 1 2 3 over 4 5 6, with one cell flipped already and one empty.
stamp three_by_two()
{
    stamp s;
    s.width = 3;
    s.height = 2;
    s.cells = {1, 2 | FLIP_D, 3, 4, E, 6};
    return s;
}

struct flip_case {
    const char *name;
    stamp (*flip)(const stamp &);
    std::vector<cell_t> cells;  // row by row, as the flipped stamp holds them
};
NAMED_ROW_PRINTER(flip_case)

class StampFlips : public ::testing::TestWithParam<flip_case> {};

TEST_P(StampFlips, MirrorThePlacesAndToggleEachCellsFlip)
{
    const flip_case &c = GetParam();
    const stamp flipped = c.flip(three_by_two());
    EXPECT_EQ(flipped.width, 3);
    EXPECT_EQ(flipped.height, 2);
    EXPECT_EQ(flipped.cells, c.cells);
    EXPECT_EQ(c.flip(flipped).cells, three_by_two().cells) << "twice is the stamp again";
}

INSTANTIATE_TEST_SUITE_P(Stamp, StampFlips, ::testing::Values(
    flip_case{"across", stamp_flipped_across,
              {3 | FLIP_H, 2 | FLIP_D | FLIP_H, 1 | FLIP_H, 6 | FLIP_H, E, 4 | FLIP_H}},
    flip_case{"down", stamp_flipped_down,
              {4 | FLIP_V, E, 6 | FLIP_V, 1 | FLIP_V, 2 | FLIP_D | FLIP_V, 3 | FLIP_V}}),
    row_name());

TEST(Stamp, OfASheetIsItsRectangleInTheSheetsRows)
{
    // A 20-column sheet of 45 tiles: the drag from column 19 of row 1 back to column 17 of row 2.
    const stamp s = stamp_of_sheet(20, 45, 19, 2, 17, 1);
    ASSERT_EQ(s.width, 3);
    ASSERT_EQ(s.height, 2);
    EXPECT_EQ(s.cells, (std::vector<cell_t>{37, 38, 39, E, E, E})) << "places past the set's last tile are empty";
    EXPECT_EQ(stamp_first_tile(s), cell_t(37));
}

TEST(Stamp, OfTheCopiedBlockKeepsItsCellsAndFlips)
{
    constexpr int SIDE = 4;
    cell_t entries[SIDE * SIDE] = {};
    entries[0 * SIDE + 0] = 7;               // (0, 0)
    entries[1 * SIDE + 0] = 8 | FLIP_V;      // (1, 0)
    entries[0 * SIDE + 1] = E;               // (0, 1)
    entries[1 * SIDE + 1] = 9;               // (1, 1)
    const stamp s = stamp_of_block(entries, SIDE, 1, 1);
    EXPECT_EQ(s.cells, (std::vector<cell_t>{7, 8 | FLIP_V, E, 9}));
    EXPECT_FALSE(stamp_held(stamp_of_block(entries, SIDE, -1, 0))) << "nothing copied is no stamp";
    EXPECT_EQ(stamp_first_tile(stamp_of_block(entries + 1, SIDE, 0, 0)), E) << "a stamp of only empty cells has no first tile";
}

TEST(Stamp, LaidKeepsTheLevelsCellsUnderItsEmptyOnesAndStopsAtTheEdge)
{
    level lv = make_level(4, 3, 1, tile_cell(50));
    EXPECT_TRUE(stamp_at(lv, 0, {2, 1}, three_by_two()));
    const std::vector<std::vector<cell_t>> rows = {{50, 50, 50, 50}, {50, 50, 1, 2 | FLIP_D}, {50, 50, 4, 50}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(level_cell(lv, 0, {x, y}), rows[y][x]) << "cell (" << x << ", " << y << ")";
    EXPECT_FALSE(stamp_at(lv, 0, {4, 0}, three_by_two())) << "wholly outside: nothing laid";
}

struct landing_case {
    const char *name;
    cell_pos at;
    bool lands;
};
NAMED_ROW_PRINTER(landing_case)

class StampStroke : public ::testing::TestWithParam<landing_case> {};

// A 3 x 2 stamp in a stroke begun at (10, 10).
TEST_P(StampStroke, LaysWholeStampsFromItsFirstCell)
{
    EXPECT_EQ(stamp_lands_at({10, 10}, GetParam().at, three_by_two()), GetParam().lands);
}

INSTANTIATE_TEST_SUITE_P(Stamp, StampStroke, ::testing::Values(
    landing_case{"the first cell", {10, 10}, true},
    landing_case{"one stamp right", {13, 10}, true},
    landing_case{"inside the first stamp", {12, 11}, false},
    landing_case{"one stamp left and up", {7, 8}, true},
    landing_case{"two stamps down", {10, 14}, true},
    landing_case{"a cell short of the next", {12, 12}, false}),
    row_name());

// --- the random brush ---

std::map<int, int> picks(const random_set &set, int count, uint64_t seed)
{
    std::map<int, int> n;
    for (int i = 0; i < count; ++i)
        ++n[pick_random_tile(set, seed)];
    return n;
}

struct pick_case {
    const char *name;
    std::vector<double> weights;  // of tiles 10, 11, 12, 13
    std::vector<double> shares;   // each tile's share of the picks
};
NAMED_ROW_PRINTER(pick_case)

class RandomPick : public ::testing::TestWithParam<pick_case> {};

TEST_P(RandomPick, GivesEachTileItsShare)
{
    const pick_case &c = GetParam();
    random_set set;
    for (int i = 0; i < 4; ++i)
        toggle_random_tile(set, 10 + i, c.weights[i]);
    constexpr int COUNT = 40000;
    const std::map<int, int> n = picks(set, COUNT, 12345);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(double(n.count(10 + i) ? n.at(10 + i) : 0) / COUNT, c.shares[i], 0.01) << "tile " << 10 + i;
    EXPECT_EQ(picks(set, 100, 7), picks(set, 100, 7)) << "a seed gives the same picks every time";
}

INSTANTIATE_TEST_SUITE_P(Random, RandomPick, ::testing::Values(
    pick_case{"even weights", {1, 1, 1, 1}, {0.25, 0.25, 0.25, 0.25}},
    pick_case{"by probability", {1, 2, 3, 4}, {0.1, 0.2, 0.3, 0.4}},
    pick_case{"a tile of probability 0 never", {0, 1, 1, 2}, {0, 0.25, 0.25, 0.5}},
    pick_case{"all of probability 0: evenly", {0, 0, 0, 0}, {0.25, 0.25, 0.25, 0.25}}),
    row_name());

TEST(Random, ASecondToggleTakesTheTileOut)
{
    random_set set;
    toggle_random_tile(set, 3, 1);
    toggle_random_tile(set, 5, 2);
    toggle_random_tile(set, 3, 1);
    EXPECT_EQ(set.tiles, std::vector<int>{5});
    EXPECT_EQ(set.weights, std::vector<double>{2});
    EXPECT_FALSE(random_tile_in(set, 3));
}

}  // namespace
