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
    EXPECT_EQ(palette_page_of(c.tiles + 468, c.tiles), last_page) << "a tile past the set";
    EXPECT_EQ(palette_turned(0, -1, c.tiles), 0);
    EXPECT_EQ(palette_turned(last_page, 1, c.tiles), last_page);
    EXPECT_EQ(palette_turned(0, c.pages + 5, c.tiles), last_page);

    // The last tile's slot names it; the slot after it is empty.
    const slot_corner last = palette_slot(c.on_last_page - 1);
    EXPECT_EQ(palette_tile_at(last.x, last.y, last_page, c.tiles), c.tiles - 1);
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
    EXPECT_EQ(palette_tile_at(8 + 26 * 24 - 1, 4, 0, tiles), 25);
    EXPECT_EQ(palette_tile_at(8 + 26 * 24, 4, 0, tiles), -1);
    EXPECT_EQ(palette_tile_at(8, 4 + 18 * 24 - 1, 1, tiles), 468 + 17 * 26);
    EXPECT_EQ(palette_tile_at(8, 4 + 18 * 24, 1, tiles), -1) << "the caption line";
}

constexpr int SET = 60;           // tiles of the drawn set
constexpr int UNDRAWABLE = 55;    // its object that is not a bitmap

class palette_page_drawn : public ::testing::Test {
protected:
    static DATAFILE *set;  // kept for the run, as the editor keeps its tile.dat
    DATAFILE *usual = nullptr;
    void SetUp() override
    {
        start_allegro_without_display();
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
        palette_shown = false;
        palette_hover = -1;
        tiles_data = usual;
        prepare_tile_images(usual);
    }
};
DATAFILE *palette_page_drawn::set = nullptr;

uint16_t px(int x, int y) { return uint16_t(_getpixel16(buffer, x, y)); }

// The 20 x 20 tile in slot index is exactly these pixels.
bool slot_shows(int index, const uint16_t *want)
{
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
    EXPECT_EQ(px(current.x, current.y), 0xf7be);
    EXPECT_EQ(px(current.x + 1, current.y + 23), 0xf7be);
    EXPECT_EQ(px(hover.x + 1, hover.y + 1), 0xffe0);
    EXPECT_EQ(px(hover.x, hover.y), 0);
    EXPECT_EQ(px(plain.x, plain.y), 0);
    EXPECT_EQ(px(639, 479), 0) << "nothing of the earlier frame stays";
}

}  // namespace
