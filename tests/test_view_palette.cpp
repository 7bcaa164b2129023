// The tile palette: its pages for sets from one tile to 65536, and one
// page composed from a set with a tile the editor cannot draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "map/editor_state.h"
#include "view/frame_state.h"
#include "view/map_view.h"
#include "view/palette_pages.h"
#include "view/tile_image.h"
#include "view/tile_palette.h"
#include "view/view_state.h"
#include "tests/named_rows.h"
#include "tests/test_support.h"

namespace {

// One set size and the paging it must give: 8217 tiles fill 17 pages of 468 and leave 261 for the
// last, which is page 17 counted from 0.
struct paging_case {
    const char *name;
    int tiles;
    int pages;
    int on_last_page;
};

NAMED_ROW_PRINTER(paging_case)

class palette_paging : public ::testing::TestWithParam<paging_case> {};

// 26 x 18 = 468 tiles a page.
TEST_P(palette_paging, EveryTileOnExactlyOnePage)
{
    const paging_case &c = GetParam();
    const int last_page = c.pages - 1;
    EXPECT_EQ(palette_page_count(c.tiles), c.pages);
    EXPECT_EQ(palette_tiles_on(0, c.tiles), std::min(c.tiles, 468));
    EXPECT_EQ(palette_tiles_on(last_page, c.tiles), c.on_last_page);
    EXPECT_EQ(palette_tiles_on(c.pages, c.tiles), 0);
    EXPECT_EQ(palette_page_of(0, c.tiles), 0);
    EXPECT_EQ(palette_page_of(c.tiles - 1, c.tiles), last_page);
    // Out-of-range input is clamped, not refused: a tile past the set lands on the last page, and
    // turning stops at either end however large the step.
    EXPECT_EQ(palette_page_of(c.tiles + 468, c.tiles), last_page) << "a tile past the set";
    EXPECT_EQ(palette_turned(0, -1, c.tiles), 0);
    EXPECT_EQ(palette_turned(last_page, 1, c.tiles), last_page);
    EXPECT_EQ(palette_turned(0, c.pages + 5, c.tiles), last_page);

    // The last tile's slot names it; the slot after it is empty.
    const slot_corner last = palette_slot(c.on_last_page - 1);
    EXPECT_EQ(palette_tile_at(last.x, last.y, last_page, c.tiles), c.tiles - 1);
    // A full last page has no slot after its last tile. The remainder keeps the index inside the
    // grid, 468 becoming 0, and the next line then skips the probe and takes -1 as given.
    const slot_corner after = palette_slot(c.on_last_page % 468);
    const int beyond = c.on_last_page == 468 ? -1 : palette_tile_at(after.x + 23, after.y + 23, last_page, c.tiles);
    EXPECT_EQ(beyond, -1);
}

INSTANTIATE_TEST_SUITE_P(pages, palette_paging, ::testing::Values(
    paging_case{"1 tile", 1, 1, 1},
    paging_case{"52 tiles, the default set", 52, 1, 52},
    paging_case{"one full page", 468, 1, 468},
    paging_case{"one past a page", 469, 2, 1},
    paging_case{"8217 tiles", 8217, 18, 261},
    paging_case{"65536 tiles", 65536, 141, 16}),
    row_name());

TEST(palette_paging, PixelsBesideTheSlotsHoldNoTile)
{
    const int tiles = 65536;
    EXPECT_EQ(palette_tile_at(8, 4, 0, tiles), 0);
    EXPECT_EQ(palette_tile_at(7, 4, 0, tiles), -1);
    EXPECT_EQ(palette_tile_at(8, 3, 0, tiles), -1);
    // The 26 slots of 24 pixels start at x 8 and end at pixel 631, so 632 is the first outside.
    // Downwards, 18 rows from y 4 end at pixel 435.
    EXPECT_EQ(palette_tile_at(8 + 26 * 24 - 1, 4, 0, tiles), 25);
    EXPECT_EQ(palette_tile_at(8 + 26 * 24, 4, 0, tiles), -1);
    EXPECT_EQ(palette_tile_at(8, 4 + 18 * 24 - 1, 1, tiles), 468 + 17 * 26);
    EXPECT_EQ(palette_tile_at(8, 4 + 18 * 24, 1, tiles), -1) << "the caption line";
}

// A set laid out in its sheet's columns: slot (row, column) of the window
// at (page, left) shows the sheet's tile at (page * 18 + row, left + column).
struct sheet_case {
    const char *name;
    int tiles, columns;
    int page, left;
    int slot_row, slot_column;
    int tile;  // in that slot, -1 for none
};
NAMED_ROW_PRINTER(sheet_case)

class palette_sheet : public ::testing::TestWithParam<sheet_case> {};

TEST_P(palette_sheet, SlotShowsTheSheetsTileThere)
{
    const sheet_case &c = GetParam();
    const palette_layout l(c.tiles, c.columns);
    // Slots are counted 26 to a row whatever the sheet's width, so with 20 columns row 1, column 5
    // is slot 31 but tile 25.
    const int index = c.slot_row * 26 + c.slot_column;
    EXPECT_EQ(palette_tile_in_slot(index, c.page, c.left, l), c.tile);
    const slot_corner s = palette_slot(index);
    EXPECT_EQ(palette_tile_at(s.x + 12, s.y + 12, c.page, l, c.left), c.tile);
    if (c.tile >= 0) {
        EXPECT_EQ(palette_slot_of(c.tile, c.page, c.left, l), index);
    }
}

// The tile expected is (page * 18 + row) * columns + left + column: at the right edge, row 1 and
// column 25 give 40 + 14 + 25 = 79. Row 4, column 16 of the 96 tiles would be tile 96, one past
// the set, hence -1.
INSTANTIATE_TEST_SUITE_P(layouts, palette_sheet, ::testing::Values(
    sheet_case{"20 columns: row 1 column 5", 96, 20, 0, 0, 1, 5, 25},
    sheet_case{"20 columns: the last column", 96, 20, 0, 0, 3, 19, 79},
    sheet_case{"20 columns: the last tile", 96, 20, 0, 0, 4, 15, 95},
    sheet_case{"20 columns: no tile right of the sheet", 96, 20, 0, 0, 0, 20, -1},
    sheet_case{"20 columns: none past the set", 96, 20, 0, 0, 4, 16, -1},
    sheet_case{"40 columns at the left edge", 1600, 40, 0, 0, 1, 5, 45},
    sheet_case{"40 columns scrolled to the right edge", 1600, 40, 0, 14, 1, 25, 79},
    sheet_case{"40 columns, second page", 1600, 40, 1, 3, 0, 0, 18 * 40 + 3},
    sheet_case{"no record: 26 to a row", 100, 26, 0, 0, 1, 5, 31},
    sheet_case{"one column", 30, 1, 1, 0, 11, 0, 29}),
    row_name());

// Pages count the sheet's rows; the window goes sideways only as far as the sheet is wider than 26 slots.
TEST(palette_sheet, PagesDownAndColumnsAcross)
{
    // 936 tiles in 36 columns make 26 rows, 18 on the first page and 8 on the second. The window
    // can go right by 36 - 26 = 10 columns; the 20-column sheet fits inside it and cannot be
    // scrolled.
    const palette_layout wide(936, 36), narrow(96, 20);
    EXPECT_EQ(palette_page_count(wide), 2) << "26 rows";
    EXPECT_EQ(palette_page_of(18 * 36 - 1, wide), 0);
    EXPECT_EQ(palette_page_of(18 * 36, wide), 1);
    EXPECT_EQ(palette_page_count(narrow), 1);
    EXPECT_EQ(palette_last_left(narrow), 0);
    EXPECT_EQ(palette_shifted(0, 3, narrow), 0);
    EXPECT_EQ(palette_last_left(wide), 10);
    EXPECT_EQ(palette_shifted(0, -1, wide), 0);
    EXPECT_EQ(palette_shifted(9, 5, wide), 10);
    // The window moves no further than it must: column 30 comes into view from the right at 30 -
    // 25 = 5, and tile 39, in column 3, from the left at 3.
    EXPECT_EQ(palette_left_showing(30, 0, wide), 5) << "column 30 in the last slot column";
    EXPECT_EQ(palette_left_showing(36 + 3, 8, wide), 3) << "column 3 in the first";
    EXPECT_EQ(palette_left_showing(20, 8, wide), 8) << "a column already shown moves nothing";
    EXPECT_EQ(palette_slot_of(35, 0, 0, wide), -1) << "a column right of the window";
}

constexpr int SET = 60;           // tiles of the drawn set
constexpr int UNDRAWABLE = 55;    // its object that is not a bitmap

// Swaps the global tiles_data for a small test set and puts it back afterwards. current_tile and
// palette_page are not restored, so each test sets both before it draws.
class palette_page_drawn : public ::testing::Test {
protected:
    static DATAFILE *set;  // kept for the run, as the editor keeps its tile.dat
    DATAFILE *usual = nullptr;
    void SetUp() override
    {
        start_allegro_without_display();
        // Only the first test builds the set. The object is retagged before prepare_tile_images
        // below gets the set.
        if (!set) {
            set = make_test_tiles(SET);
            set[UNDRAWABLE].type = DAT_DATA;
        }
        usual = tiles_data;
        tiles_data = set;
        prepare_tile_images(set);
    }
    void TearDown() override
    {
        // These globals outlive the fixture: left alone, a later test would start with the palette
        // open, scrolled or in sheet columns.
        palette_shown = false;
        palette_hover = -1;
        palette_left = 0;
        tiles_sheet_columns = 0;
        tiles_data = usual;
        prepare_tile_images(usual);
    }
};
DATAFILE *palette_page_drawn::set = nullptr;

// _getpixel16 does no clipping, so x and y must lie inside buffer.
uint16_t px(int x, int y) { return uint16_t(_getpixel16(buffer, x, y)); }

// The 20 x 20 tile in slot index is exactly these pixels.
bool slot_shows(int index, const uint16_t *want)
{
    // A slot is 24 pixels wide and its tile 20, which leaves a 2-pixel border on each side for the
    // frames.
    const slot_corner s = palette_slot(index);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (px(s.x + 2 + x, s.y + 2 + y) != want[y * 20 + x])
                return false;
    return true;
}

TEST_F(palette_page_drawn, TilesInOrderThePlaceholderAndTheFrames)
{
    current_tile = 5;
    palette_page = 0;
    palette_hover = 9;
    palette_shown = true;
    // Starts from a colour other than black, so a pixel the frame leaves undrawn fails the black
    // checks below.
    clear_to_color(buffer, 0x1234);
    draw_frame(frame_view_now());

    for (int tile : {0, 25, 26, 54, 59}) {
        const std::vector<uint16_t> flat(400, uint16_t(test_tile_colour(tile)));
        EXPECT_TRUE(slot_shows(tile, flat.data())) << "tile " << tile;
    }
    EXPECT_TRUE(slot_shows(UNDRAWABLE, far_tile_pixels(-1))) << "the placeholder";
    const std::vector<uint16_t> black(400, 0);
    EXPECT_TRUE(slot_shows(SET, black.data())) << "the slot after the set";
    const slot_corner current = palette_slot(5), hover = palette_slot(9), plain = palette_slot(7);
    // The current tile's frame reaches the slot's outermost pixels; the hover frame lies one pixel
    // in and leaves the corner black.
    EXPECT_EQ(px(current.x, current.y), 0xf7be);
    EXPECT_EQ(px(current.x + 1, current.y + 23), 0xf7be);
    EXPECT_EQ(px(hover.x + 1, hover.y + 1), 0xffe0);
    EXPECT_EQ(px(hover.x, hover.y), 0);
    EXPECT_EQ(px(plain.x, plain.y), 0);
    EXPECT_EQ(px(639, 479), 0) << "nothing of the earlier frame stays";
}

// The set in its sheet's columns, 20 and then 40 scrolled to its right edge.
TEST_F(palette_page_drawn, TilesWhereTheSheetHasThem)
{
    const std::vector<uint16_t> black(400, 0);
    const auto shows_tile = [](int index, int tile) {
        const std::vector<uint16_t> flat(400, uint16_t(test_tile_colour(tile)));
        return slot_shows(index, flat.data());
    };
    current_tile = 5;
    palette_page = 0;
    palette_shown = true;
    tiles_sheet_columns = 20;
    draw_frame(frame_view_now());
    EXPECT_TRUE(shows_tile(26 + 5, 25)) << "row 1, column 5";
    EXPECT_TRUE(shows_tile(2 * 26 + 19, 59)) << "the last tile, row 2, column 19";
    EXPECT_TRUE(slot_shows(20, black.data())) << "right of the sheet";

    tiles_sheet_columns = 40;
    // 40 - 26 = 14 is as far right as the window goes. Slot 31 then shows tile 40 + 14 + 5 = 59,
    // and slot 32 would need tile 60, one past the set.
    palette_left = 14;
    draw_frame(frame_view_now());
    EXPECT_TRUE(shows_tile(25, 39)) << "the sheet's last column in the last slot column";
    EXPECT_TRUE(shows_tile(26 + 5, 59)) << "row 1, column 19";
    EXPECT_TRUE(slot_shows(26 + 6, black.data())) << "past the set";
    EXPECT_EQ(px(palette_slot(0).x, palette_slot(0).y), 0) << "tile 5 is left of the window, not framed";
}

}  // namespace
