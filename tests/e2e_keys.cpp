// A keyboard session on the real editor, read back through the radar,
// whose pixels are the map's tile numbers with the view framed in 100.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/e2e_harness.h"

namespace {

using namespace std::chrono_literals;

constexpr int RADAR_X = 0, RADAR_Y = 120;  // radar image at start-up
constexpr int MAP_SIDE = 100;
constexpr uint16_t FRAME = 100;            // the view rectangle's colour

struct box {
    int x0, y0, x1, y1;  // inclusive map cells
    bool operator==(const box &o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

std::vector<uint16_t> radar(const e2e::screen_image &s) { return s.radar_cells(RADAR_X, RADAR_Y); }
uint16_t radar_at(const e2e::screen_image &s, int x, int y) { return radar(s)[x * MAP_SIDE + y]; }

// Bounding box of the view rectangle on the radar; {-1...} when none.
box view_frame(const e2e::screen_image &s)
{
    const std::vector<uint16_t> cells = radar(s);
    box b{MAP_SIDE, MAP_SIDE, -1, -1};
    for (int x = 0; x < MAP_SIDE; ++x)
        for (int y = 0; y < MAP_SIDE; ++y)
            if (cells[x * MAP_SIDE + y] == FRAME) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b.x1 < 0 ? box{-1, -1, -1, -1} : b;
}

// The radar shows exactly this map with the outline of this view on it.
bool radar_shows(const e2e::screen_image &s, const std::vector<uint16_t> &map, box view)
{
    std::vector<uint16_t> want = map;
    for (int x = view.x0; x <= view.x1; ++x)
        for (int y = view.y0; y <= view.y1; ++y)
            if (x == view.x0 || x == view.x1 || y == view.y0 || y == view.y1)
                want[x * MAP_SIDE + y] = FRAME;
    return radar(s) == want;
}

std::vector<uint16_t> filled(uint16_t tile) { return std::vector<uint16_t>(MAP_SIDE * MAP_SIDE, tile); }

box far_view(int x, int y) { return {x, y, x + 30, y + 20}; }
box near_view(int x, int y) { return {x, y, x + 15, y + 10}; }

// Tile keys step once per pass while held, so the tile reached by a tap is
// read back by filling the map with it.
uint16_t fill_and_read(e2e::editor_run &run)
{
    run.tap(XK_f);
    run.settle();
    return radar_at(run.screenshot(), 50, 50);
}

class KeyboardSession : public ::testing::Test {
protected:
    e2e::editor_run run;
    void SetUp() override { ASSERT_TRUE(run.start_to_first_frame()) << run.console(); }
    bool wait_frame(box want, e2e::screen_image *last)
    {
        return run.wait_screen([&](const e2e::screen_image &s) { return view_frame(s) == want; }, 10s, last);
    }
};

TEST_F(KeyboardSession, TilesFillCopyPasteScrollAndZoom)
{
    e2e::screen_image shot = run.screenshot();
    ASSERT_TRUE(radar_shows(shot, filled(0), far_view(0, 0)));

    // A few taps of A, then F: the whole map takes that tile.
    for (int i = 0; i < 3; ++i) {
        run.tap(XK_a);
        run.settle(100ms);
    }
    const uint16_t first = fill_and_read(run);
    EXPECT_GE(first, 3);
    EXPECT_LT(first, 51);
    EXPECT_TRUE(radar_shows(run.screenshot(), filled(first), far_view(0, 0)));

    // C takes the start-up selection, view cells (1, 1) to (5, 5); after a
    // fill with another tile V puts that 5 x 5 block at the pointer's cell.
    run.tap(XK_c);
    run.tap(XK_a);
    run.settle(100ms);
    const uint16_t second = fill_and_read(run);
    ASSERT_GT(second, first);
    run.move(400, 300);  // far zoom: map cell (20, 15)
    run.settle();
    run.key_down(XK_v);
    run.settle(300ms);
    run.move(500, 100);  // cell (25, 5): a held V must not paste again
    run.settle(300ms);
    run.key_up(XK_v);
    run.settle(300ms);
    std::vector<uint16_t> pasted = filled(second);
    for (int x = 20; x < 25; ++x)
        for (int y = 15; y < 20; ++y)
            pasted[x * MAP_SIDE + y] = first;
    shot = run.screenshot();
    shot.save_png("e2e_keys_paste.png");
    EXPECT_TRUE(radar_shows(shot, pasted, far_view(0, 0)));

    // A held A stops at tile 51; Z steps back down.
    run.key_down(XK_a);
    bool at_top = false;
    for (auto end = std::chrono::steady_clock::now() + 15s; !at_top && std::chrono::steady_clock::now() < end;)
        at_top = fill_and_read(run) == 51;
    run.settle(300ms);
    run.key_up(XK_a);
    EXPECT_TRUE(at_top);
    EXPECT_EQ(fill_and_read(run), 51);
    run.tap(XK_z);
    run.settle(100ms);
    const uint16_t lowered = fill_and_read(run);
    EXPECT_LT(lowered, 51);
    EXPECT_GE(lowered, 45);

    // Arrows scroll to the far zoom's last origin (69, 79) and stop there.
    run.key_down(XK_Right);
    EXPECT_TRUE(wait_frame(far_view(69, 0), &shot));
    run.settle(300ms);
    run.key_up(XK_Right);
    run.key_down(XK_Down);
    EXPECT_TRUE(wait_frame(far_view(69, 79), &shot));
    run.settle(300ms);
    run.key_up(XK_Down);
    EXPECT_TRUE(radar_shows(run.screenshot(), filled(lowered), far_view(69, 79)));

    // The near zoom shows fewer cells and lets the view go on to (84, 89).
    run.tap(XK_0);
    EXPECT_TRUE(wait_frame(near_view(69, 79), &shot));
    run.key_down(XK_Right);
    run.key_down(XK_Down);
    EXPECT_TRUE(wait_frame(near_view(84, 89), &shot));
    run.settle(300ms);
    run.key_up(XK_Right);
    run.key_up(XK_Down);
    EXPECT_EQ(view_frame(run.screenshot()), near_view(84, 89));

    // Back to the far zoom: the view is pulled back inside the map.
    run.tap(XK_1);
    EXPECT_TRUE(wait_frame(far_view(69, 79), &shot));
    shot.save_png("e2e_keys_end.png");
    run.key_down(XK_Left);
    EXPECT_TRUE(wait_frame(far_view(0, 79), &shot));
    run.key_up(XK_Left);
    EXPECT_EQ(run.quit_with_escape(), 0);
}

// A tap of Escape shorter than a pass ends the run as a held one does.
TEST_F(KeyboardSession, AQuickEscapeTapEndsTheRun)
{
    run.quick_tap(XK_Escape);
    EXPECT_EQ(run.wait_exit(10s), 0) << run.console();
}

}  // namespace
