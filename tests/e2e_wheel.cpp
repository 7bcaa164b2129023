// The wheel and the middle button on the real editor, read back through the
// radar's view rectangle: where the view lies and at which zoom.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "tests/e2e_harness.h"

namespace {

using namespace std::chrono_literals;

constexpr int RADAR_X = 0, RADAR_Y = 120;  // radar image at start-up
constexpr int MAP_SIDE = 100;
constexpr uint16_t FRAME = 100;            // the view rectangle's colour
constexpr int MIDDLE = 2, WHEEL_UP = 4, WHEEL_DOWN = 5;  // X button numbers
constexpr int ON_MAP_X = 400, ON_MAP_Y = 300;            // off the panel and the radar

struct box {
    int x0, y0, x1, y1;  // inclusive map cells
    bool operator==(const box &o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

std::ostream &operator<<(std::ostream &os, const box &b)
{
    return os << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}

box view_frame(const e2e::screen_image &s)
{
    const std::vector<uint16_t> cells = s.radar_cells(RADAR_X, RADAR_Y);
    box b{MAP_SIDE, MAP_SIDE, -1, -1};
    for (int x = 0; x < MAP_SIDE; ++x)
        for (int y = 0; y < MAP_SIDE; ++y)
            if (cells[x * MAP_SIDE + y] == FRAME)
                b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    return b.x1 < 0 ? box{-1, -1, -1, -1} : b;
}

box far_view(int x, int y) { return {x, y, x + 30, y + 20}; }
box near_view(int x, int y) { return {x, y, x + 15, y + 10}; }

class WheelSession : public ::testing::Test {
protected:
    e2e::editor_run run;
    void SetUp() override
    {
        ASSERT_TRUE(run.start_to_first_frame()) << run.console();
        ASSERT_TRUE(run.point_at(ON_MAP_X, ON_MAP_Y));
    }
    void notches(int button, int n)
    {
        for (int i = 0; i < n; ++i)
            run.click(ON_MAP_X, ON_MAP_Y, button);
    }
    void notches_with(KeySym modifier, int button, int n)
    {
        run.key_down(modifier);
        notches(button, n);
        run.key_up(modifier);
    }
    // The view settles where it should, and stays there.
    ::testing::AssertionResult view_is(box want)
    {
        e2e::screen_image shot;
        run.wait_screen([&](const e2e::screen_image &s) { return view_frame(s) == want; }, 10s, &shot);
        run.settle(100ms);
        const box seen = view_frame(run.screenshot());
        if (seen == want)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "view " << seen << ", wanted " << want;
    }
};

TEST_F(WheelSession, ScrollsZoomsAtThePointerAndPansWithTheMiddleButton)
{
    notches(WHEEL_DOWN, 3);
    EXPECT_TRUE(view_is(far_view(0, 3))) << "wheel down";
    notches(WHEEL_UP, 1);
    EXPECT_TRUE(view_is(far_view(0, 2))) << "wheel up";
    notches_with(XK_Shift_L, WHEEL_DOWN, 2);
    EXPECT_TRUE(view_is(far_view(2, 2))) << "Shift+wheel right";

    // Cell (22, 17) lies under (400, 300) before and after each zoom.
    notches_with(XK_Control_L, WHEEL_UP, 1);
    EXPECT_TRUE(view_is(near_view(12, 10))) << "Ctrl+wheel in";
    notches_with(XK_Control_L, WHEEL_DOWN, 1);
    EXPECT_TRUE(view_is(far_view(2, 2))) << "Ctrl+wheel out";

    // 100 pixels to the left are five 20-pixel cells: the map moves with the pointer.
    run.drag(ON_MAP_X, ON_MAP_Y, ON_MAP_X - 100, ON_MAP_Y, MIDDLE, 10);
    EXPECT_TRUE(view_is(far_view(7, 2))) << "middle-button drag";

    // The arrows' bounds hold for the wheel and the pan alike.
    notches_with(XK_Shift_L, WHEEL_UP, 9);
    EXPECT_TRUE(view_is(far_view(0, 2))) << "Shift+wheel left past the edge";
    run.drag(ON_MAP_X - 100, ON_MAP_Y - 100, ON_MAP_X + 100, ON_MAP_Y + 100, MIDDLE, 10);
    EXPECT_TRUE(view_is(far_view(0, 0))) << "a pan past the top-left corner";
    run.screenshot().save_png("e2e_wheel_end.png");
    EXPECT_EQ(run.quit_with_escape(), 0);
}

}  // namespace
