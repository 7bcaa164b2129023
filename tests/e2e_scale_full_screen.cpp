// --scale auto full screen on a 1280 x 1024 screen: the picture at 2x, centred.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e_harness.h"
#include "tests/e2e_scale.h"

namespace {

using namespace e2e_scale;

constexpr int SCREEN_W = 1280, SCREEN_H = 1024;
const bool screen_chosen = (e2e::use_server({SCREEN_W, SCREEN_H, false}), true);

constexpr int N = 2;  // the largest whole scale of 640 x 480 inside 1280 x 1024

int colour_count(const e2e::area_image &area, uint16_t colour)
{
    int n = 0;
    for (uint16_t p : area.px)
        n += p == colour;
    return n;
}

TEST(e2e_scale_full_screen, AutoTakesTwiceTheSizeCentredWithBlackAround)
{
    ASSERT_TRUE(screen_chosen);
    e2e::editor_run run(scaled_run({"--scale", "auto"}, N, false));
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    int ox, oy;
    run.picture_origin(&ox, &oy);
    EXPECT_EQ(ox, (SCREEN_W - N * FRAME_W) / 2);
    EXPECT_EQ(oy, (SCREEN_H - N * FRAME_H) / 2);
    const e2e::area_image above = run.screenshot_area(0, 0, SCREEN_W, oy);
    const e2e::area_image below = run.screenshot_area(0, oy + N * FRAME_H, SCREEN_W, SCREEN_H - oy - N * FRAME_H);
    EXPECT_EQ(colour_count(above, 0), int(above.px.size()));
    EXPECT_EQ(colour_count(below, 0), int(below.px.size()));
    EXPECT_TRUE(every_pixel_a_block(run.screenshot_area(ox, oy, N * FRAME_W, N * FRAME_H), N));
    const e2e::screen_image shot = run.screenshot();
    shot.save_png("e2e_scale_full_screen.png");
    EXPECT_TRUE(shot.text_at(0, 470, "Version 0.58"));
    EXPECT_TRUE(radar_shows(shot, start_cells(), 0, 0));
    EXPECT_EQ(run.quit_with_escape(), 0);
}

// 3 x 640 x 480 is larger than the screen: the largest scale that fits, and a line saying so.
TEST(e2e_scale_full_screen, AScaleLargerThanTheScreenFallsBackToOneThatFits)
{
    e2e::editor_run run(scaled_run({"--scale", "3"}, N, false));
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    EXPECT_NE(run.console().find("No room for a 1920 x 1440 picture (--scale 3); shown at scale 2"), std::string::npos)
        << run.console();
    EXPECT_TRUE(radar_shows(run.screenshot(), start_cells(), 0, 0));
    EXPECT_EQ(run.quit_with_escape(), 0);
}

}  // namespace
