// Painting, picking and pasting at the pointer: the cell under it, the
// coordinate readout in the frame, and the paste key's release.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "input/pointer.h"
#include "input/pointer_edit.h"
#include "view/view_state.h"
#include "tests/named_rows.h"
#include "tests/scripted_frames.h"
#include "tests/test_support.h"
#include "view/frame_state.h"
#include "view/readout.h"
#include "view/screen_scale.h"
#include "tests/level_access.h"

namespace {

// Every cell holds a value unique to its position.
void mark_map()
{
    for (int i = 0; i < MAP_CELLS; ++i)
        put_tile_at(i, static_cast<uint16_t>(1000 + i));
}

// The pointer operations need the library for the mouse, key[] and buffer.
class PointerEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_allegro_without_display();
        reset_editor();
        fresh_level();
        std::fill(std::begin(clip_cells), std::end(clip_cells), 0);
        clip_dy = 0;
        view_x = view_y = 0;
        zoom_mode = ZOOM_FAR;
        current_tile = 0;
        std::memset(const_cast<char *>(key), 0, KEY_MAX);
        clear_to_color(buffer, BACKDROP);
        start_readout_pass();
    }
    void point_at(int x, int y)
    {
        mouse_x = x;
        mouse_y = y;
    }
    // Once the pass's readout is printed into it, as the frame loop prints
    // it at the pass's end, the buffer equals a copy of the backdrop with
    // only the readout for (x, y) on it.
    bool buffer_shows_readout(int x, int y)
    {
        draw_readout_cells(readout_now());
        start_readout_pass();
        BITMAP *want = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
        clear_to_color(want, BACKDROP);
        textprintf(want, font, 165, 450, 0xf7be, "karte_x: %i  karte_y: %i", x, y);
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
        EXPECT_EQ(map_tile(12, 21), tile);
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
NAMED_ROW_PRINTER(outside_case)

class PointerPastTheMap : public PointerEdit, public ::testing::WithParamInterface<outside_case> {};

TEST_P(PointerPastTheMap, CellIsNeitherPaintedNorPicked)
{
    const outside_case &c = GetParam();
    mark_map();
    std::fill(std::begin(clip_cells), std::end(clip_cells), 4);
    std::vector<uint16_t> map_before = tiles();
    zoom_mode = c.zoom;
    view_x = c.view_x;
    view_y = c.view_y;
    point_at(c.mouse_x, c.mouse_y);
    current_tile = 33;
    paint_cell();
    EXPECT_TRUE(buffer_shows_readout(c.cell_x, c.cell_y));
    clear_to_color(buffer, BACKDROP);
    pick_cell();
    EXPECT_TRUE(buffer_shows_readout(c.cell_x, c.cell_y));
    EXPECT_EQ(current_tile, 33);
    EXPECT_EQ(tiles(), map_before);
    EXPECT_TRUE(std::all_of(std::begin(clip_cells), std::end(clip_cells), [](uint16_t v) { return v == 4; }));
}

INSTANTIATE_TEST_SUITE_P(Pointers, PointerPastTheMap, ::testing::Values(
    outside_case{"row 100 in the near zoom", ZOOM_NEAR, 84, 89, 639, 479, 99, 100},
    outside_case{"column 100 and row 102 in the far zoom", ZOOM_FAR, 69, 79, 639, 479, 100, 102},
    outside_case{"column 100 in the far zoom", ZOOM_FAR, 69, 0, 630, 10, 100, 0}),
    row_name());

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
    scripted::run_held_passes();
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
    EXPECT_EQ(map_tile(12, 21), 42);
}

TEST_F(PointerEdit, PasteWithAnEmptyExtentStillWaitsForTheKey)
{
    clip_dx = -2;
    clip_dy = 0;
    EXPECT_TRUE(paste_returns_after_release(std::chrono::milliseconds(50)));
    EXPECT_TRUE(all_tiles([](uint16_t v) { return v == 0; }));
}

// On an enlarged screen each screen pixel reads as the frame pixel whose
// block it lies in; the picture's corners are the frame's corners.
struct scaled_pointer_case {
    std::string name;
    int scale, mouse_x, mouse_y;
    int frame_x, frame_y;
};
NAMED_ROW_PRINTER(scaled_pointer_case)

std::vector<scaled_pointer_case> scaled_pointer_rows()
{
    std::vector<scaled_pointer_case> rows;
    for (int n = 1; n <= MAX_FRAME_SCALE; ++n) {
        const int right = 640 * n - 1, bottom = 480 * n - 1;
        const std::string at = " at scale " + std::to_string(n);
        rows.push_back({"top left" + at, n, 0, 0, 0, 0});
        rows.push_back({"top right" + at, n, right, 0, 639, 0});
        rows.push_back({"bottom left" + at, n, 0, bottom, 0, 479});
        rows.push_back({"bottom right" + at, n, right, bottom, 639, 479});
        rows.push_back({"last pixel of a block" + at, n, 2 * n - 1, 3 * n - 1, 1, 2});
        rows.push_back({"first pixel of the next block" + at, n, 2 * n, 3 * n, 2, 3});
    }
    // Past the picture, as the library's range never leaves it, the edge pixel stands.
    rows.push_back({"past the bottom right at scale 2", 2, 1300, 1000, 639, 479});
    rows.push_back({"left of the picture at scale 3", 3, -5, 10, 0, 3});
    return rows;
}

class ScaledPointer : public PointerEdit, public ::testing::WithParamInterface<scaled_pointer_case> {
protected:
    void TearDown() override { frame_scale = 1; }
};

TEST_P(ScaledPointer, ReadsInTheFramesOwnPixels)
{
    const scaled_pointer_case &c = GetParam();
    frame_scale = c.scale;
    point_at(c.mouse_x, c.mouse_y);
    EXPECT_EQ(pointer_x(), c.frame_x);
    EXPECT_EQ(pointer_y(), c.frame_y);
}

INSTANTIATE_TEST_SUITE_P(Corners, ScaledPointer, ::testing::ValuesIn(scaled_pointer_rows()), row_name());

}  // namespace
