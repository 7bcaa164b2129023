// Mouse sessions on the real editor: painting, picking, a block copied by
// a shift-drag, the panel's buttons, the saved file, the window drags and
// the edge scrolling, all read back from the screen. The radar's pixels are
// the map's tile numbers with the view framed in colour 100.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "tests/e2e_harness.h"

namespace {

using namespace std::chrono_literals;
using e2e::screen_image;

constexpr int MAP_SIDE = 100;
constexpr int CELL = 20;                   // far zoom, the start-up zoom
constexpr uint16_t FRAME = 100;            // the view rectangle's colour
constexpr uint16_t LIGHT = 0xf7be;         // title bar and panel number
constexpr int LEFT = 1, RIGHT = 3;         // X button numbers
constexpr int PANEL_W = 200, PANEL_H = 100;
constexpr int RECORD_BYTES = 20012;

struct point {
    int x, y;
};

// Screen pixel at the middle of view cell (col, row).
point cell_px(int col, int row) { return {col * CELL + CELL / 2, row * CELL + CELL / 2}; }

// The panel's buttons, offsets from its corner inside each rectangle.
constexpr point TILE_UP{15, 40}, TILE_DOWN{15, 75}, SAVE{170, 50}, LOAD{120, 50}, CLS{170, 80}, GRID{170, 20};
constexpr point PANEL_HANDLE{60, 94};      // on the panel but on no button

// A place for the pointer that covers neither window nor the cells read back.
constexpr point PARK{600, 400};

struct box {
    int x0, y0, x1, y1;  // inclusive map cells
    bool operator==(const box &o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

box far_view(int x, int y) { return {x, y, x + 30, y + 20}; }

std::vector<uint16_t> filled(uint16_t tile) { return std::vector<uint16_t>(MAP_SIDE * MAP_SIDE, tile); }
uint16_t &at(std::vector<uint16_t> &map, int x, int y) { return map[x * MAP_SIDE + y]; }

// The radar shows exactly this map with the outline of this view on it.
bool radar_shows(const screen_image &s, point radar, const std::vector<uint16_t> &map, box view)
{
    std::vector<uint16_t> want = map;
    for (int x = view.x0; x <= view.x1; ++x)
        for (int y = view.y0; y <= view.y1; ++y)
            if (x == view.x0 || x == view.x1 || y == view.y0 || y == view.y1)
                want[x * MAP_SIDE + y] = FRAME;
    return s.radar_cells(radar.x, radar.y) == want;
}

// Bounding box of the view rectangle on the radar.
box view_frame(const screen_image &s, point radar)
{
    const std::vector<uint16_t> cells = s.radar_cells(radar.x, radar.y);
    box b{MAP_SIDE, MAP_SIDE, -1, -1};
    for (int x = 0; x < MAP_SIDE; ++x)
        for (int y = 0; y < MAP_SIDE; ++y)
            if (cells[x * MAP_SIDE + y] == FRAME)
                b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    return b;
}

// The rows [0, rows) of the panel image taken at corner a in one shot and at corner b in another.
bool same_panel_rows(const screen_image &one, point a, const screen_image &other, point b, int rows)
{
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < PANEL_W; ++x)
            if (one.at(a.x + x, a.y + y) != other.at(b.x + x, b.y + y))
                return false;
    return true;
}

std::vector<uint8_t> map_record(const std::vector<uint16_t> &map)
{
    std::vector<uint8_t> bytes = {'T', 'E', 'S', 'S', 'A', 'R', 'N', 0, 0xe1, 0x7a, 0x14, 0x3f};
    for (uint16_t cell : map) {
        bytes.push_back(uint8_t(cell & 0xff));
        bytes.push_back(uint8_t(cell >> 8));
    }
    return bytes;
}

class MouseSession : public ::testing::Test {
protected:
    e2e::editor_run run;
    point radar{0, 120};
    point panel{0, 0};
    box view = far_view(0, 0);

    void SetUp() override { ASSERT_TRUE(run.start_to_first_frame()) << run.console(); }

    void park() { run.move(PARK.x, PARK.y); }

    void press_button(point offset)
    {
        run.click(panel.x + offset.x, panel.y + offset.y);
        park();
    }

    // Waits for the panel's number to read T<tile>.
    bool shows_tile(int tile, std::chrono::milliseconds timeout = 5s)
    {
        const std::string text = "T" + std::to_string(tile);
        return run.wait_screen([&](const screen_image &s) { return s.text_at(panel.x + 10, panel.y + 10, text); },
                               timeout);
    }

    bool radar_settles_on(const std::vector<uint16_t> &map, screen_image *last = nullptr)
    {
        park();
        return run.wait_screen([&](const screen_image &s) { return radar_shows(s, radar, map, view); }, 5s, last);
    }

    // The pointer moved in small steps, so that every pass sees it.
    void move_through(point from, point to, int steps)
    {
        for (int i = 1; i <= steps; ++i)
            run.move(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        run.settle(150ms);
    }

    // Presses the left button at from and moves to to; the button stays held.
    void drag_through(point from, point to, int steps)
    {
        run.move(from.x, from.y);
        run.button_down(LEFT);
        run.settle(100ms);
        move_through(from, to, steps);
    }

    // The file notices hold the editor for a while; input meanwhile is lost.
    bool notice_comes_and_goes(const std::string &text, screen_image *shown = nullptr)
    {
        auto on_screen = [&](const screen_image &s) { return s.text_at(320, 245, text); };
        return run.wait_screen(on_screen, 5s, shown) &&
               run.wait_screen([&](const screen_image &s) { return !on_screen(s); }, 5s);
    }

    void release_left()
    {
        run.button_up(LEFT);
        run.settle(100ms);
    }
};

TEST_F(MouseSession, PaintsPicksAndCopiesABlockWithThePointer)
{
    std::vector<uint16_t> map = filled(0);
    park();
    ASSERT_TRUE(radar_settles_on(map));

    // Held for over a second the tile-up button steps once, and the panel
    // keeps the old number until the release.
    run.move(panel.x + TILE_UP.x, panel.y + TILE_UP.y);
    run.button_down(LEFT);
    run.settle(1500ms);
    EXPECT_TRUE(shows_tile(0, 100ms));
    release_left();
    park();
    EXPECT_TRUE(shows_tile(1));

    // A click paints one cell; a drag paints every cell the pointer crosses.
    const point dot = cell_px(12, 10);
    run.click(dot.x, dot.y);
    at(map, 12, 10) = 1;
    drag_through(cell_px(12, 12), cell_px(18, 12), 24);
    release_left();
    for (int x = 12; x <= 18; ++x)
        at(map, x, 12) = 1;
    screen_image shot;
    EXPECT_TRUE(radar_settles_on(map, &shot)) << "after painting";

    press_button(TILE_UP);
    ASSERT_TRUE(shows_tile(2));
    for (int c : {14, 15}) {
        const point p = cell_px(c, c);
        run.click(p.x, p.y);
        at(map, c, c) = 2;
    }

    // The right button takes the tile of the cell beneath, also under the panel.
    run.click(dot.x, dot.y, RIGHT);
    park();
    EXPECT_TRUE(shows_tile(1));
    const point under_panel = {panel.x + 100, panel.y + 70};  // the panel's "pick" label
    run.click(under_panel.x, under_panel.y, RIGHT);
    park();
    EXPECT_TRUE(shows_tile(0));
    run.click(dot.x, dot.y, RIGHT);
    park();
    ASSERT_TRUE(shows_tile(1));
    const point corner = cell_px(16, 16);
    run.click(corner.x, corner.y);
    at(map, 16, 16) = 1;
    EXPECT_TRUE(radar_settles_on(map, &shot)) << "after picking";

    // Shift-drag selects view cells (12, 12) to (16, 16); C copies, V pastes
    // the 5 x 5 block at the pointer's cell.
    run.key_down(XK_Shift_L);
    drag_through(cell_px(12, 12), cell_px(16, 16), 8);
    release_left();
    run.key_up(XK_Shift_L);
    run.tap(XK_c);
    const point target = cell_px(20, 3);
    run.move(target.x, target.y);
    run.settle();
    run.tap(XK_v);
    for (int dx = 0; dx < 5; ++dx)
        for (int dy = 0; dy < 5; ++dy)
            at(map, 20 + dx, 3 + dy) = at(map, 12 + dx, 12 + dy);
    EXPECT_TRUE(radar_settles_on(map, &shot)) << "after the paste";
    shot.save_png("e2e_mouse_paint.png");
    EXPECT_EQ(run.quit_with_escape(), 0);
}

// Clicks and taps shorter than a pass each act once: ten clicks paint ten
// cells, two taps of A step the tile twice and three quick clicks on the
// panel's tile-up button three times.
TEST_F(MouseSession, QuickClicksAndTapsEachActOnce)
{
    std::vector<uint16_t> map = filled(0);
    press_button(TILE_UP);
    ASSERT_TRUE(shows_tile(1));
    for (int i = 0; i < 10; ++i) {
        const point p = cell_px(6 + 2 * i, 8 + i % 3);
        run.quick_click(p.x, p.y);
        at(map, 6 + 2 * i, 8 + i % 3) = 1;
    }
    screen_image shot;
    EXPECT_TRUE(radar_settles_on(map, &shot)) << "after ten quick clicks";
    shot.save_png("e2e_mouse_quick_clicks.png");

    run.quick_tap(XK_a);
    run.quick_tap(XK_a);
    EXPECT_TRUE(shows_tile(3));
    for (int i = 0; i < 3; ++i)
        run.quick_click(panel.x + TILE_UP.x, panel.y + TILE_UP.y);
    park();
    EXPECT_TRUE(shows_tile(6));
    EXPECT_EQ(run.quit_with_escape(), 0);
}

TEST_F(MouseSession, PanelButtonsToggleTheGridFillSaveAndLoad)
{
    park();
    ASSERT_TRUE(radar_settles_on(filled(0)));
    // A stretch of the map view, crossed by grid lines, away from windows and pointer.
    auto map_strip = [](const screen_image &s) {
        std::vector<uint16_t> strip;
        for (int y = 300; y < 380; ++y)
            for (int x = 250; x < 500; ++x)
                strip.push_back(s.at(x, y));
        return strip;
    };
    const std::vector<uint16_t> with_grid = map_strip(run.screenshot());

    press_button(GRID);
    EXPECT_TRUE(run.wait_screen([&](const screen_image &s) { return map_strip(s) != with_grid; }, 5s));
    press_button(GRID);
    EXPECT_TRUE(run.wait_screen([&](const screen_image &s) { return map_strip(s) == with_grid; }, 5s));

    for (int i = 0; i < 3; ++i)
        press_button(TILE_UP);
    ASSERT_TRUE(shows_tile(3));
    press_button(CLS);
    std::vector<uint16_t> saved = filled(3);
    EXPECT_TRUE(radar_settles_on(saved)) << "after CLS";
    press_button(TILE_DOWN);
    ASSERT_TRUE(shows_tile(2));
    const point dot = cell_px(12, 10);
    run.click(dot.x, dot.y);
    at(saved, 12, 10) = 2;
    ASSERT_TRUE(radar_settles_on(saved));

    press_button(SAVE);
    screen_image shot;
    EXPECT_TRUE(notice_comes_and_goes("MAP SAVED", &shot));
    shot.save_png("e2e_mouse_saved.png");
    ASSERT_TRUE(radar_settles_on(saved));
    const std::vector<uint8_t> file = run.read_file("vexa00.map");
    EXPECT_EQ(file.size(), size_t(RECORD_BYTES));
    EXPECT_EQ(file, map_record(saved));

    // Change the map, then load: the saved map is back, the tile in hand stays.
    press_button(TILE_DOWN);
    ASSERT_TRUE(shows_tile(1));
    press_button(CLS);
    ASSERT_TRUE(radar_settles_on(filled(1)));
    press_button(LOAD);
    EXPECT_TRUE(notice_comes_and_goes("MAP LOADED"));
    EXPECT_TRUE(radar_settles_on(saved, &shot)) << "after the load";
    EXPECT_TRUE(shows_tile(1));
    EXPECT_EQ(run.quit_with_escape(), 0);
}

TEST_F(MouseSession, WindowsStopAtTheirLimitsAndTheViewScrollsAtTheEdges)
{
    park();
    const screen_image start = run.screenshot();

    // The panel dragged past the bottom-right corner stops at (440, 380),
    // then follows the pointer back with the offset of the press.
    const point grab = {panel.x + PANEL_HANDLE.x, panel.y + PANEL_HANDLE.y};
    drag_through(grab, {639, 479}, 20);
    screen_image shot;
    // Rows below 70 would meet the status lines and the pointer.
    EXPECT_TRUE(run.wait_screen(
        [&](const screen_image &s) { return same_panel_rows(start, {0, 0}, s, {440, 380}, 70); }, 5s, &shot));
    shot.save_png("e2e_mouse_panel_corner.png");
    move_through({639, 479}, {300, 300}, 20);
    release_left();
    panel = {300 - PANEL_HANDLE.x, 300 - PANEL_HANDLE.y};
    park();
    EXPECT_TRUE(run.wait_screen(
        [&](const screen_image &s) { return same_panel_rows(start, {0, 0}, s, panel, PANEL_H); }, 5s));

    // The radar dragged by its title bar up and to the right stops with the
    // bar in rows 0 to 19 and its right end at x 635.
    drag_through({radar.x + 50, radar.y - 10}, {50, 2}, 15);
    move_through({50, 2}, {630, 5}, 30);
    release_left();
    radar = {535, 20};
    park();
    EXPECT_TRUE(run.wait_screen(
        [&](const screen_image &s) { return s.count(535, 0, 635, 19, LIGHT) == 101 * 20; }, 5s, &shot));
    EXPECT_NE(shot.at(534, 10), LIGHT);
    EXPECT_NE(shot.at(636, 10), LIGHT);
    EXPECT_TRUE(radar_shows(shot, radar, filled(0), view));

    // The pointer resting on an edge scrolls the view one cell a frame up to the bound.
    auto scrolls_to = [&](point edge, box want) {
        run.move(edge.x, edge.y);
        const bool ok =
            run.wait_screen([&](const screen_image &s) { return view_frame(s, radar) == want; }, 10s, &shot);
        view = want;
        return ok;
    };
    EXPECT_TRUE(scrolls_to({639, 240}, far_view(69, 0)));
    EXPECT_TRUE(scrolls_to({320, 479}, far_view(69, 79)));
    EXPECT_TRUE(scrolls_to({0, 240}, far_view(0, 79)));
    EXPECT_TRUE(scrolls_to({639, 0}, far_view(69, 0))) << "a corner scrolls both ways";
    park();
    run.settle();
    shot = run.screenshot();
    shot.save_png("e2e_mouse_windows.png");
    EXPECT_TRUE(radar_shows(shot, radar, filled(0), far_view(69, 0)));
    EXPECT_EQ(run.quit_with_escape(), 0);
}

}  // namespace
