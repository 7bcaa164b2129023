// Painting, picking, filling, block copy and paste on the editor state.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "view/frame_state.h"
#include "map/editor_state.h"
#include "input/pointer_edit.h"
#include "map/map_grid.h"
#include "tests/test_support.h"

namespace {

// Every cell holds a value unique to its position, so a copied or pasted
// cell shows where it came from.
uint16_t marked(int x, int y) { return static_cast<uint16_t>(1000 + cell_index(x, y)); }

void mark_map()
{
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y)
            map_cells[cell_index(x, y)] = marked(x, y);
}

void set_selection(int x1, int y1, int x2, int y2)
{
    sel_x1 = static_cast<int16_t>(x1);
    sel_y1 = static_cast<int16_t>(y1);
    sel_x2 = static_cast<int16_t>(x2);
    sel_y2 = static_cast<int16_t>(y2);
}

class GridEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_editor();
        std::fill(clip_cells, clip_cells + MAP_CELLS, 0);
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
    view_x = 7;
    view_y = 9;
    clip_dx = 3;
    clip_cells[5] = 77;
    fill_map(51);
    EXPECT_TRUE(std::all_of(map_cells, map_cells + MAP_CELLS, [](uint16_t v) { return v == 51; }));
    EXPECT_EQ(view_x, 7);
    EXPECT_EQ(view_y, 9);
    EXPECT_EQ(clip_dx, 3);
    EXPECT_EQ(clip_cells[5], 77);
    EXPECT_EQ(sel_x1, 1);
    EXPECT_EQ(sel_y2, 5);
}

TEST_F(GridEdit, FillKeepsTheLow16BitsOfTheTile)
{
    fill_map(0x10005);
    EXPECT_EQ(map_cells[0], 5);
    EXPECT_EQ(map_cells[MAP_CELLS - 1], 5);
}

struct copy_case {
    const char *name;
    int view_x, view_y;
    int x1, y1, x2, y2;        // selection, view cells
    int want_dx, want_dy;
    int read_cols, read_rows;  // clip entries (dx, dy) expected to hold map cells
};

// The clipboard entry (dx, dy) holds the map cell at the block's origin
// plus (dx, dy) inside the copied area, and keeps its earlier value outside.
TEST_F(GridEdit, CopyTakesTheSelectedBlock)
{
    const std::vector<copy_case> cases = {
        {"start selection", 0, 0, 1, 1, 5, 5, 4, 4, 20, 20},
        {"one cell", 0, 0, 3, 2, 3, 2, 0, 0, 20, 20},
        {"square cut at the map's edge", 90, 85, 0, 0, 4, 4, 4, 4, 10, 15},
        {"32 x 24 in the far zoom", 10, 20, 0, 0, 31, 23, 31, 23, 32, 24},
        {"wide block clipped to the map", 69, 79, 0, 0, 31, 23, 30, 20, 31, 21},
        {"selection starting past the map", 69, 0, 31, 0, 31, 3, -1, 3, 0, 20},
    };
    for (const copy_case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        mark_map();
        constexpr uint16_t OLD = 7;
        std::fill(clip_cells, clip_cells + MAP_CELLS, OLD);
        view_x = c.view_x;
        view_y = c.view_y;
        set_selection(c.x1, c.y1, c.x2, c.y2);
        copy_block();
        EXPECT_EQ(clip_dx, c.want_dx);
        EXPECT_EQ(clip_dy, c.want_dy);
        const int ox = c.view_x + c.x1, oy = c.view_y + c.y1;
        for (int dx = 0; dx < MAP_SIZE; ++dx)
            for (int dy = 0; dy < MAP_SIZE; ++dy) {
                const bool read = dx < c.read_cols && dy < c.read_rows;
                const uint16_t want = read ? marked(ox + dx, oy + dy) : OLD;
                ASSERT_EQ(clip_cells[cell_index(dx, dy)], want) << "entry " << dx << "," << dy;
            }
        EXPECT_EQ(sel_x1, c.x1);  // the copy leaves the selection alone
    }
}

TEST_F(GridEdit, CopyWithoutSelectionKeepsTheClipboard)
{
    mark_map();
    for (int vx : {0, 12}) {
        view_x = vx;
        clip_dx = 2;
        clip_dy = 3;
        std::fill(clip_cells, clip_cells + MAP_CELLS, 9);
        set_selection(-1, 1, 5, 5);
        copy_block();
        EXPECT_EQ(clip_dx, 2);
        EXPECT_EQ(clip_dy, 3);
        EXPECT_TRUE(std::all_of(clip_cells, clip_cells + MAP_CELLS, [](uint16_t v) { return v == 9; }));
    }
}

struct paste_case {
    const char *name;
    int clip_dx, clip_dy;
    int mx, my;
    int x0, y0, x1, y1;  // map cells expected to change, inclusive; x1 < x0 for none
};

TEST_F(GridEdit, PasteWritesTheBlockInsideTheMap)
{
    const std::vector<paste_case> cases = {
        {"5 x 5 block", 4, 4, 10, 20, 10, 20, 14, 24},
        {"one cell", 0, 0, 50, 60, 50, 60, 50, 60},
        {"clipped at (95, 98)", 9, 9, 95, 98, 95, 98, 99, 99},
        {"at the far corner", 31, 23, 99, 99, 99, 99, 99, 99},
        {"wholly past the map", 3, 3, 100, 40, 0, 0, -1, -1},
        {"extent below -1", -3, 2, 10, 10, 0, 0, -1, -1},
        {"no rows", 4, -1, 10, 10, 0, 0, -1, -1},
    };
    for (const paste_case &c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(map_cells, map_cells + MAP_CELLS, 0);
        for (int i = 0; i < MAP_CELLS; ++i)
            clip_cells[i] = static_cast<uint16_t>(i + 1);
        clip_dx = c.clip_dx;
        clip_dy = c.clip_dy;
        paste_clip_at(c.mx, c.my);
        for (int x = 0; x < MAP_SIZE; ++x)
            for (int y = 0; y < MAP_SIZE; ++y) {
                const bool inside = x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
                const uint16_t want = inside ? clip_cells[cell_index(x - c.mx, y - c.my)] : 0;
                ASSERT_EQ(map_cells[cell_index(x, y)], want) << "cell " << x << "," << y;
            }
        EXPECT_EQ(clip_dx, c.clip_dx);  // the clipboard can be pasted again
    }
}

TEST_F(GridEdit, CopyThenPasteReproducesALargeSelection)
{
    mark_map();
    view_x = 10;
    view_y = 20;
    set_selection(0, 0, 31, 23);
    copy_block();
    std::vector<uint16_t> before(map_cells, map_cells + MAP_CELLS);
    paste_clip_at(60, 70);
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y) {
            const bool inside = x >= 60 && x < 92 && y >= 70 && y < 94;
            const uint16_t want = inside ? marked(x - 50, y - 50) : before[cell_index(x, y)];
            ASSERT_EQ(map_cells[cell_index(x, y)], want) << "cell " << x << "," << y;
        }
}

// The pointer operations need the library for the mouse, key[] and buffer.
class PointerEdit : public GridEdit {
protected:
    void SetUp() override
    {
        start_allegro_without_display();
        GridEdit::SetUp();
        std::memset(const_cast<char *>(key), 0, KEY_MAX);
        clear_to_color(buffer, BACKDROP);
    }
    void point_at(int x, int y)
    {
        mouse_x = x;
        mouse_y = y;
    }
    // The buffer equals a copy of the backdrop with only the readout for (x, y) on it.
    bool buffer_shows_readout(int x, int y)
    {
        BITMAP *want = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
        clear_to_color(want, BACKDROP);
        textprintf(want, font, 165, 450, LIGHT_TEXT, "karte_x: %i  karte_y: %i", x, y);
        bool same = true;
        for (int py = 0; py < SCREEN_H_PX && same; ++py)
            for (int px = 0; px < SCREEN_W_PX && same; ++px)
                same = getpixel(buffer, px, py) == getpixel(want, px, py);
        destroy_bitmap(want);
        return same;
    }
    static constexpr int BACKDROP = 0x1234;  // shows whether the text background stayed transparent
};

TEST_F(PointerEdit, ReadoutShowsTheMapCell)
{
    zoom_mode = ZOOM_NEAR;
    view_x = 10;
    view_y = 20;
    point_at(85, 45);
    paint_cell();
    EXPECT_TRUE(buffer_shows_readout(12, 21));
    clear_to_color(buffer, BACKDROP);
    pick_cell();
    EXPECT_TRUE(buffer_shows_readout(12, 21));
}

TEST_F(PointerEdit, PaintThenPickKeepsTheTile)
{
    for (int tile : {0, 1, 51, 40000}) {
        current_tile = tile;
        zoom_mode = ZOOM_NEAR;
        view_x = 10;
        view_y = 20;
        point_at(85, 45);
        paint_cell();
        EXPECT_EQ(map_cells[cell_index(12, 21)], tile);
        current_tile = 3;
        pick_cell();
        EXPECT_EQ(current_tile, tile);  // an unsigned cell value, not a negative one
    }
}

struct outside_case {
    const char *name;
    int zoom, view_x, view_y, mouse_x, mouse_y;
    int cell_x, cell_y;
};

TEST_F(PointerEdit, CellPastTheMapIsNeitherPaintedNorPicked)
{
    const std::vector<outside_case> cases = {
        {"row 100 in the near zoom", ZOOM_NEAR, 84, 89, 639, 479, 99, 100},
        {"column 100 and row 102 in the far zoom", ZOOM_FAR, 69, 79, 639, 479, 100, 102},
        {"column 100 in the far zoom", ZOOM_FAR, 69, 0, 630, 10, 100, 0},
    };
    for (const outside_case &c : cases) {
        SCOPED_TRACE(c.name);
        mark_map();
        std::fill(clip_cells, clip_cells + MAP_CELLS, 4);
        std::vector<uint16_t> map_before(map_cells, map_cells + MAP_CELLS);
        zoom_mode = c.zoom;
        view_x = c.view_x;
        view_y = c.view_y;
        point_at(c.mouse_x, c.mouse_y);
        current_tile = 33;
        clear_to_color(buffer, BACKDROP);
        paint_cell();
        EXPECT_TRUE(buffer_shows_readout(c.cell_x, c.cell_y));
        clear_to_color(buffer, BACKDROP);
        pick_cell();
        EXPECT_TRUE(buffer_shows_readout(c.cell_x, c.cell_y));
        EXPECT_EQ(current_tile, 33);
        EXPECT_TRUE(std::equal(map_cells, map_cells + MAP_CELLS, map_before.begin()));
        EXPECT_TRUE(std::all_of(clip_cells, clip_cells + MAP_CELLS, [](uint16_t v) { return v == 4; }));
    }
}

// Pastes with V held and let go by another thread after a while; true when
// paste_block returned only once the key was up.
bool paste_returns_after_release(std::chrono::milliseconds hold)
{
    key[KEY_V] = 1;
    std::atomic<bool> released{false};
    std::thread releaser([&] {
        std::this_thread::sleep_for(hold);
        released = true;
        key[KEY_V] = 0;
    });
    paste_block();
    const bool returned_after_release = released;
    releaser.join();
    return returned_after_release;
}

TEST_F(PointerEdit, PasteLandsAtThePointerAndWaitsForTheKeyRelease)
{
    zoom_mode = ZOOM_NEAR;
    view_x = 10;
    view_y = 20;
    point_at(85, 45);  // map cell (12, 21)
    clip_dx = clip_dy = 0;
    clip_cells[0] = 42;
    EXPECT_TRUE(paste_returns_after_release(std::chrono::milliseconds(100)));
    EXPECT_EQ(map_cells[cell_index(12, 21)], 42);
}

TEST_F(PointerEdit, PasteWithAnEmptyExtentStillWaitsForTheKey)
{
    clip_dx = -2;
    clip_dy = 0;
    EXPECT_TRUE(paste_returns_after_release(std::chrono::milliseconds(50)));
    EXPECT_TRUE(std::all_of(map_cells, map_cells + MAP_CELLS, [](uint16_t v) { return v == 0; }));
}

}  // namespace
