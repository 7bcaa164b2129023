// Painting, picking, filling, block copy and paste on the editor state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "view/view_state.h"
#include "map/map_edit.h"
#include "map/map_grid.h"
#include "input/pointer_edit.h"
#include "tests/named_rows.h"
#include "tests/level_access.h"

namespace {

// Every cell holds a value unique to its position, so a copied or pasted
// cell shows where it came from.
uint16_t marked(int x, int y) { return static_cast<uint16_t>(1000 + cell_index(x, y)); }

// The marks run from 1000 to 10999, so they fit in 16 bits and can't be mistaken for the small
// values or the 40000 that the tests write over them.
void mark_map()
{
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y)
            put_tile(x, y, marked(x, y));
}

// Corners are in cells of the view, not of the map, and both ends are inclusive; copy_block adds
// view_x and view_y to them. A negative x1 stands for no selection.
void set_selection(int x1, int y1, int x2, int y2)
{
    sel_x1 = static_cast<int16_t>(x1);
    sel_y1 = static_cast<int16_t>(y1);
    sel_x2 = static_cast<int16_t>(x2);
    sel_y2 = static_cast<int16_t>(y2);
}

// Starts each test from a fresh level, an empty clipboard, the far zoom at the map's origin and a
// selection from (1, 1) to (5, 5). The editing functions work on these globals, so a test sets
// only the ones it is about.
class GridEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_editor();
        fresh_level();
        std::fill(std::begin(clip_cells), std::end(clip_cells), 0);
        clip_dy = 0;
        view_x = view_y = 0;
        zoom_mode = ZOOM_FAR;
        current_tile = 0;
        set_selection(1, 1, 5, 5);
    }
};

TEST_F(GridEdit, FillSetsEveryCellAndNothingElse)
{
    mark_map();
    // The view and the clipboard get values unlike those of SetUp, so a fill that reset them would
    // show.
    view_x = 7;
    view_y = 9;
    clip_dx = 3;
    clip_cells[5] = 77;
    fill_map(51);
    EXPECT_TRUE(all_tiles([](uint16_t v) { return v == 51; }));
    EXPECT_EQ(view_x, 7);
    EXPECT_EQ(view_y, 9);
    EXPECT_EQ(clip_dx, 3);
    EXPECT_EQ(clip_cells[5], 77);
    EXPECT_EQ(sel_x1, 1);
    EXPECT_EQ(sel_y2, 5);
}

TEST_F(GridEdit, FillKeepsTheLow16BitsOfTheTile)
{
    // Cells are 16 bits wide: 0x10005 loses its top bit and is stored as 5. The first and the last
    // cell stand for the rest.
    fill_map(0x10005);
    EXPECT_EQ(map_tile_at(0), 5);
    EXPECT_EQ(map_tile_at(MAP_CELLS - 1), 5);
}

struct copy_case {
    const char *name;
    int view_x, view_y;
    int x1, y1, x2, y2;        // selection, view cells
    // Extents, one less than the number of cells: columns 1 to 5 give 4, a single cell gives 0,
    // and -1 means no column lies on the map.
    int want_dx, want_dy;
    // Can be larger than the selection: at least 20 x 20 entries are read, or the whole selection
    // if that is larger, cut at the map's edge.
    int read_cols, read_rows;  // clip entries (dx, dy) expected to hold map cells
};
NAMED_ROW_PRINTER(copy_case)

class CopyBlock : public GridEdit, public ::testing::WithParamInterface<copy_case> {};

// The clipboard entry (dx, dy) holds the map cell at the block's origin
// plus (dx, dy) inside the copied area, and keeps its earlier value outside.
TEST_P(CopyBlock, TakesTheSelectedBlock)
{
    const copy_case &c = GetParam();
    mark_map();
    constexpr uint16_t OLD = 7;
    // Filled with a value that no marked cell has, so an entry the copy did not write can be told
    // from one it did.
    std::fill(std::begin(clip_cells), std::end(clip_cells), OLD);
    view_x = c.view_x;
    view_y = c.view_y;
    set_selection(c.x1, c.y1, c.x2, c.y2);
    copy_block();
    EXPECT_EQ(clip_dx, c.want_dx);
    EXPECT_EQ(clip_dy, c.want_dy);
    // The block's origin on the map is the view's origin plus the selection's first corner.
    const int ox = c.view_x + c.x1, oy = c.view_y + c.y1;
    for (int dx = 0; dx < MAP_SIZE; ++dx)
        for (int dy = 0; dy < MAP_SIZE; ++dy) {
            const bool read = dx < c.read_cols && dy < c.read_rows;
            const uint16_t want = read ? marked(ox + dx, oy + dy) : OLD;
            ASSERT_EQ(clip_cells[cell_index(dx, dy)], want) << "entry " << dx << "," << dy;
        }
    EXPECT_EQ(sel_x1, c.x1);  // the copy leaves the selection alone
}

// With the origin at (90, 85), only 100 - 90 = 10 columns and 100 - 85 = 15 rows are left to read,
// though the 5 x 5 selection itself fits. The wide block starts at (69, 79), so its extents are
// cut from 31 and 23 to 30 and 20, ending at cell (99, 99). In the last case 69 + 31 is column
// 100, so no column is read and the extent is -1.
INSTANTIATE_TEST_SUITE_P(Selections, CopyBlock, ::testing::Values(
    copy_case{"start selection", 0, 0, 1, 1, 5, 5, 4, 4, 20, 20},
    copy_case{"one cell", 0, 0, 3, 2, 3, 2, 0, 0, 20, 20},
    copy_case{"square cut at the map's edge", 90, 85, 0, 0, 4, 4, 4, 4, 10, 15},
    copy_case{"32 x 24 in the far zoom", 10, 20, 0, 0, 31, 23, 31, 23, 32, 24},
    copy_case{"wide block clipped to the map", 69, 79, 0, 0, 31, 23, 30, 20, 31, 21},
    copy_case{"selection starting past the map", 69, 0, 31, 0, 31, 3, -1, 3, 0, 20}),
    row_name());

TEST_F(GridEdit, CopyWithoutSelectionKeepsTheClipboard)
{
    mark_map();
    // With the view at 12, the missing corner -1 would add up to column 11, a real one. The copy
    // therefore has to test the selection itself, not the map cell worked out from it.
    for (int vx : {0, 12}) {
        view_x = vx;
        clip_dx = 2;
        clip_dy = 3;
        std::fill(std::begin(clip_cells), std::end(clip_cells), 9);
        set_selection(-1, 1, 5, 5);
        copy_block();
        EXPECT_EQ(clip_dx, 2);
        EXPECT_EQ(clip_dy, 3);
        EXPECT_TRUE(std::all_of(std::begin(clip_cells), std::end(clip_cells), [](uint16_t v) { return v == 9; }));
    }
}

struct paste_case {
    const char *name;
    // Extents as copy_block leaves them, one less than the number of columns and rows; a negative
    // one pastes nothing.
    int clip_dx, clip_dy;
    int mx, my;
    int x0, y0, x1, y1;  // map cells expected to change, inclusive; x1 < x0 for none
};
NAMED_ROW_PRINTER(paste_case)

class PasteBlock : public GridEdit, public ::testing::WithParamInterface<paste_case> {};

TEST_P(PasteBlock, WritesTheBlockInsideTheMap)
{
    const paste_case &c = GetParam();
    put_all(0);
    // Entries count from 1, so each differs from the others and from the zeros of the map, and a
    // cell pasted from the wrong entry shows.
    for (int i = 0; i < MAP_CELLS; ++i)
        clip_cells[i] = static_cast<uint16_t>(i + 1);
    clip_dx = c.clip_dx;
    clip_dy = c.clip_dy;
    paste_clip_at(c.mx, c.my);
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y) {
            const bool inside = x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
            // The entry is found from the distance to the paste's corner, so clipping cuts the
            // block's far side and doesn't shift what remains.
            const uint16_t want = inside ? clip_cells[cell_index(x - c.mx, y - c.my)] : 0;
            ASSERT_EQ(map_tile(x, y), want) << "cell " << x << "," << y;
        }
    EXPECT_EQ(clip_dx, c.clip_dx);  // the clipboard can be pasted again
}

// At (95, 98) a 10 x 10 block would reach (104, 107); the columns 95 to 99 and the rows 98 to 99
// are written. The block at column -10 ends at column -7, so none of it reaches the map.
INSTANTIATE_TEST_SUITE_P(Places, PasteBlock, ::testing::Values(
    paste_case{"5 x 5 block", 4, 4, 10, 20, 10, 20, 14, 24},
    paste_case{"one cell", 0, 0, 50, 60, 50, 60, 50, 60},
    paste_case{"clipped at (95, 98)", 9, 9, 95, 98, 95, 98, 99, 99},
    paste_case{"clipped at column 99", 4, 2, 99, 30, 99, 30, 99, 32},
    paste_case{"clipped at row 99", 2, 4, 30, 99, 30, 99, 32, 99},
    paste_case{"at the far corner", 31, 23, 99, 99, 99, 99, 99, 99},
    paste_case{"wholly past the map", 3, 3, 100, 40, 0, 0, -1, -1},
    paste_case{"left of the map", 3, 3, -10, 40, 0, 0, -1, -1},
    paste_case{"extent below -1", -3, 2, 10, 10, 0, 0, -1, -1},
    paste_case{"no rows", 4, -1, 10, 10, 0, 0, -1, -1}),
    row_name());

TEST_F(GridEdit, CopyThenPasteReproducesALargeSelection)
{
    mark_map();
    view_x = 10;
    view_y = 20;
    set_selection(0, 0, 31, 23);
    copy_block();
    // Taken after the copy and before the paste, as the state that the cells outside the block
    // must keep.
    std::vector<uint16_t> before = tiles();
    paste_clip_at(60, 70);
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y) {
            // The 32 x 24 block laid at (60, 70) covers columns 60 to 91 and rows 70 to 93. It
            // came from (10, 20), so each pasted cell bears the mark of the cell 50 columns and 50
            // rows before it.
            const bool inside = x >= 60 && x < 92 && y >= 70 && y < 94;
            const uint16_t want = inside ? marked(x - 50, y - 50) : before[cell_index(x, y)];
            ASSERT_EQ(map_tile(x, y), want) << "cell " << x << "," << y;
        }
}

struct cell_case {
    const char *name;
    int x, y;
    bool in_map;
};
NAMED_ROW_PRINTER(cell_case)

class CellEdit : public GridEdit, public ::testing::WithParamInterface<cell_case> {};

// Inside the map the step writes one cell or takes its tile; outside it
// changes nothing at all, the neighbours across the edge included.
TEST_P(CellEdit, PaintsAndPicksOnlyCellsOfTheMap)
{
    const cell_case &c = GetParam();
    mark_map();
    const std::vector<uint16_t> before = tiles();
    // 40000 is above 32767, so it would come back negative if a cell were read as a signed 16-bit
    // value.
    EXPECT_EQ(paint_at({c.x, c.y}, 40000), c.in_map);
    for (int i = 0; i < MAP_CELLS; ++i) {
        const bool painted = c.in_map && i == cell_index(c.x, c.y);
        ASSERT_EQ(map_tile_at(i), painted ? 40000 : before[i]) << "index " << i;
    }
    // A value that is neither painted nor marked, so a refused pick can be seen to leave the
    // current tile alone.
    current_tile = 3;
    EXPECT_EQ(pick_at({c.x, c.y}), c.in_map);
    EXPECT_EQ(current_tile, c.in_map ? 40000 : 3);  // an unsigned cell value, not a negative one
}

// In a flat array either (100, 0) or (0, 100) would fall on index 100, a real cell, whichever
// coordinate runs faster. The bounds must be checked on x and y, since a check on the index alone
// would let one of them through.
INSTANTIATE_TEST_SUITE_P(Cells, CellEdit, ::testing::Values(
    cell_case{"origin", 0, 0, true},
    cell_case{"column 99", 99, 5, true},
    cell_case{"row 99", 5, 99, true},
    cell_case{"far corner", 99, 99, true},
    cell_case{"column 100", 100, 0, false},
    cell_case{"row 100", 0, 100, false},
    cell_case{"column -1", -1, 50, false},
    cell_case{"row -1", 50, -1, false}),
    row_name());

TEST_F(GridEdit, PaintKeepsTheLow16BitsOfTheTile)
{
    ASSERT_TRUE(paint_at({2, 3}, 0x1002a));
    EXPECT_EQ(map_tile(2, 3), 0x2a);
}

struct block_fill_case {
    const char *name;
    map_rect block;
    // Corners are inclusive, in the order x1, y1, x2, y2.
    map_rect changed;  // the cells that take the tile; x2 < x1 for none
};
NAMED_ROW_PRINTER(block_fill_case)

class BlockFill : public GridEdit, public ::testing::WithParamInterface<block_fill_case> {};

TEST_P(BlockFill, FillsTheBlockInsideTheMap)
{
    const block_fill_case &c = GetParam();
    mark_map();
    // The tile is cut to its low 16 bits here too: 0x10009 is stored as 9.
    fill_block(c.block, 0x10009);
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y) {
            const bool inside = x >= c.changed.x1 && x <= c.changed.x2 && y >= c.changed.y1 && y <= c.changed.y2;
            ASSERT_EQ(map_tile(x, y), inside ? 9 : marked(x, y)) << "cell " << x << "," << y;
        }
}

// The block from (95, 97) to (130, 120) is cut to end at (99, 99). The empty one has x2 = 9 before
// x1 = 10 and must change nothing; its corners are not swapped into order.
INSTANTIATE_TEST_SUITE_P(Blocks, BlockFill, ::testing::Values(
    block_fill_case{"one cell", {4, 5, 4, 5}, {4, 5, 4, 5}},
    block_fill_case{"a block", {2, 3, 6, 9}, {2, 3, 6, 9}},
    block_fill_case{"past the far corner", {95, 97, 130, 120}, {95, 97, 99, 99}},
    block_fill_case{"left of the map", {-5, 10, -1, 12}, {0, 0, -1, -1}},
    block_fill_case{"empty", {10, 10, 9, 12}, {0, 0, -1, -1}}),
    row_name());

TEST_F(GridEdit, ReplaceTileChangesEveryCellOfThatTileAndNoOther)
{
    mark_map();
    put_tile(0, 0, 40000);
    put_tile(50, 60, 40000);
    put_tile(99, 99, 40000);
    // The result is the number of cells changed. No mark equals 40000, so the three cells placed
    // above are the only ones.
    EXPECT_EQ(replace_tile(40000, 3), 3);
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y) {
            const bool was = (x == 0 && y == 0) || (x == 50 && y == 60) || (x == 99 && y == 99);
            ASSERT_EQ(map_tile(x, y), was ? 3 : marked(x, y)) << "cell " << x << "," << y;
        }
    // Three cells hold tile 3 by now, yet replacing a tile by itself counts as no change.
    EXPECT_EQ(replace_tile(3, 3), 0);
}

struct line_case {
    const char *name;
    cell_pos from, to;
    std::vector<cell_pos> cells;
};
NAMED_ROW_PRINTER(line_case)

class LineCells : public ::testing::TestWithParam<line_case> {};

// Compares order as well as content; with both ends given, std::equal also returns false when the
// lengths differ.
bool same_cells(const std::vector<cell_pos> &a, const std::vector<cell_pos> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](cell_pos l, cell_pos r) { return l.x == r.x && l.y == r.y; });
}

TEST_P(LineCells, StepsOneCellAtATimeFromEndToEnd)
{
    const line_case &c = GetParam();
    EXPECT_TRUE(same_cells(cells_on_line(c.from, c.to), c.cells));
}

// The cells come in the order of travel, both ends included: from row 9 up to row 6 the list
// starts at 9, and a line from a cell to itself is that one cell.
INSTANTIATE_TEST_SUITE_P(Lines, LineCells, ::testing::Values(
    line_case{"one cell", {3, 4}, {3, 4}, {{3, 4}}},
    line_case{"neighbours", {3, 4}, {4, 4}, {{3, 4}, {4, 4}}},
    line_case{"a ten-cell jump", {0, 2}, {10, 2}, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2}, {10, 2}}},
    line_case{"upwards", {5, 9}, {5, 6}, {{5, 9}, {5, 8}, {5, 7}, {5, 6}}},
    line_case{"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    line_case{"diagonal backwards", {3, 0}, {0, 3}, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}}),
    row_name());

// Any other slope: one cell per step of the longer axis, each a neighbour
// of the last, none further than half a cell from the ideal line.
TEST(LineCellsAnySlope, StayOnTheIdealLine)
{
    // The targets cover lines longer in x and longer in y, in several directions, with none at the
    // origin, which would make the length below zero.
    for (cell_pos to : {cell_pos{4, 2}, cell_pos{-7, 3}, cell_pos{2, -9}, cell_pos{-5, -13}, cell_pos{30, 1}}) {
        SCOPED_TRACE(std::to_string(to.x) + "," + std::to_string(to.y));
        const std::vector<cell_pos> cells = cells_on_line({0, 0}, to);
        // For (-5, -13) the longer axis takes 13 steps, so 14 cells. The assertion stops the test
        // before back() could be called on an empty list.
        ASSERT_EQ(int(cells.size()), std::max(std::abs(to.x), std::abs(to.y)) + 1);
        EXPECT_EQ(cells.back().x, to.x);
        EXPECT_EQ(cells.back().y, to.y);
        const double length = std::hypot(to.x, to.y);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0) {
                EXPECT_LE(std::abs(cells[i].x - cells[i - 1].x), 1);
                EXPECT_LE(std::abs(cells[i].y - cells[i - 1].y), 1);
            }
            // The cross product of the target and the cell, divided by the line's length, is the
            // cell's distance from the line. For the target (4, 2), cell (1, 1) gives |2 - 4| /
            // 4.47, about 0.45.
            const double off_line = std::abs(double(to.y) * cells[i].x - double(to.x) * cells[i].y) / length;
            EXPECT_LE(off_line, 0.71) << "cell " << cells[i].x << "," << cells[i].y;
        }
    }
}

}  // namespace
