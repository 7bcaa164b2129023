// --scale 2 in a window under a real window manager on a 1600 x 1200 screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "tests/e2e_harness.h"
#include "tests/e2e_scale.h"
#include "tests/notice_box.h"

namespace {

using namespace std::chrono_literals;
using namespace e2e_scale;

const bool screen_chosen = (e2e::use_server({1600, 1200, true}), true);

constexpr int N = 2;
constexpr int LAST_FAR_VIEW_X = 69;  // the far zoom's last origin column
constexpr int SAVE_X = 170, SAVE_Y = 50;  // middle of the panel's save button, panel at (0, 0)

// The notice box's frame pixels, read from the top-left screen pixel of each block.
std::vector<uint16_t> notice_in(const e2e::area_image &picture)
{
    std::vector<uint16_t> px;
    for (int y = 0; y < notice_box::H; ++y)
        for (int x = 0; x < notice_box::W; ++x)
            px.push_back(picture.at(N * (notice_box::X + x), N * (notice_box::Y + y)));
    return px;
}

TEST(e2e_scale_window, EveryPixelIsABlockAndTheDoubledPointerActsOnItsPixel)
{
    ASSERT_TRUE(screen_chosen);
    e2e::editor_run run(scaled_run({"--scale", "2"}, N, true));
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    int ox, oy;
    run.picture_origin(&ox, &oy);
    const e2e::area_image picture = run.screenshot_area(ox, oy, N * FRAME_W, N * FRAME_H);
    EXPECT_TRUE(every_pixel_a_block(picture, N));
    e2e::screen_image shot = run.screenshot();
    shot.save_png("e2e_scale_window_start.png");
    std::vector<uint16_t> cells = start_cells();
    EXPECT_TRUE(radar_shows(shot, cells, 0, 0));

    // The block's last screen pixel is still frame pixel (110, 130), in cell (5, 6).
    run.move_on_screen(ox + 110 * N + 1, oy + 130 * N + 1);
    EXPECT_TRUE(run.wait_screen(
        [](const e2e::screen_image &s) { return s.text_at(165, 460, "mouse_x: 110  mouse_y: 130  "); }, 5s));
    run.button_down(1);
    run.settle(100ms);
    run.button_up(1);
    cells[5 * 100 + 6] = 0;  // the current tile at start
    EXPECT_TRUE(run.wait_screen([&](const e2e::screen_image &s) { return radar_shows(s, cells, 0, 0); }, 5s, &shot));

    // Edge scrolling starts at the picture's last column of screen pixels
    // and goes on a cell a frame, so any origin to the right will do.
    run.move_on_screen(ox + N * FRAME_W - 1, oy + 300 * N);
    const auto scrolled_right = [&](const e2e::screen_image &s) {
        for (int vx = 1; vx <= LAST_FAR_VIEW_X; ++vx)
            if (radar_shows(s, cells, vx, 0))
                return true;
        return false;
    };
    EXPECT_TRUE(run.wait_screen(scrolled_right, 10s, &shot));
    run.point_at(320, 240);
    shot.save_png("e2e_scale_window_scrolled.png");
    EXPECT_EQ(run.quit_with_escape(), 0);
}

// While the notice shows, the picture on the screen is one frame at its
// scale: the notice where it lies at scale 1, every pixel a block.
TEST(e2e_scale_window, TheNoticeIsPartOfTheEnlargedFrame)
{
    e2e::editor_run run(scaled_run({"--scale", "2"}, N, true));
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    int ox, oy;
    run.picture_origin(&ox, &oy);
    const std::vector<uint16_t> want = notice_box::expected("MAP SAVED");
    ASSERT_FALSE(want.empty());
    run.move(SAVE_X, SAVE_Y);
    run.settle(100ms);
    run.button_down(1);
    e2e::area_image picture;
    bool seen = false;
    for (auto until = std::chrono::steady_clock::now() + 1400ms; !seen && std::chrono::steady_clock::now() < until;) {
        picture = run.screenshot_area(ox, oy, N * FRAME_W, N * FRAME_H);
        seen = notice_in(picture) == want;
    }
    run.button_up(1);
    ASSERT_TRUE(seen) << "no MAP SAVED notice at frame pixel (300, 230) during the pause";
    EXPECT_TRUE(every_pixel_a_block(picture, N));
    EXPECT_EQ(run.quit_with_escape(), 0);
}

}  // namespace

namespace {

// Each screen over the editor as it opens and closes, and a line it shows.
struct over_screen {
    const char *name;
    KeySym with, key;    // with 0: the key alone
    int text_x, text_y;  // where the line shows, in frame pixels
    const char *text;
    uint16_t colour;
    KeySym closes;
};

void press(e2e::editor_run &run, KeySym with, KeySym key)
{
    if (with)
        run.key_down(with);
    run.tap(key);
    if (with)
        run.key_up(with);
}

}  // namespace

TEST(e2e_scale_window, TheScreensOverTheEditorArePartOfTheEnlargedFrame)
{
    const over_screen screens[] = {
        {"the help", 0, XK_F1, 8, 4, "TESSARN-16BIT: every key", 0xf7be, XK_space},
        {"the chooser of levels", XK_Control_L, XK_o, 8, 4, "Open a level in", 0xf7be, XK_Escape},
        {"the new level's form", XK_Control_L, XK_n, 128, 158, "New level", 0xffe0, XK_Escape},
    };
    e2e::editor_run run(scaled_run({"--scale", "2"}, N, true));
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    int ox, oy;
    run.picture_origin(&ox, &oy);
    for (const over_screen &s : screens) {
        const auto shows = [&](const e2e::screen_image &shot) { return shot.text_at(s.text_x, s.text_y, s.text, s.colour); };
        press(run, s.with, s.key);
        EXPECT_TRUE(run.wait_screen(shows, 5s)) << s.name;
        EXPECT_TRUE(every_pixel_a_block(run.screenshot_area(ox, oy, N * FRAME_W, N * FRAME_H), N)) << s.name;
        run.tap(s.closes);
        EXPECT_TRUE(run.wait_screen([&](const e2e::screen_image &shot) { return !shows(shot); }, 5s)) << s.name << " closes";
    }
    EXPECT_EQ(run.quit_with_escape(), 0);
}
