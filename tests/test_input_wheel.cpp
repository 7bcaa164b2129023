// The wheel and the middle-button pan: where each leaves the view, the
// zoom and the selection, within the bounds the arrow keys keep.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "input/input_mode.h"
#include "input/pointer.h"
#include "input/wheel_pan.h"
#include "tests/level_access.h"
#include "tests/named_rows.h"
#include "tests/scripted_frames.h"
#include "tests/test_support.h"
#include "view/frame_state.h"
#include "view/view_state.h"

namespace {

using namespace scripted;

constexpr int WHEEL_TOWARDS = -1;  // a notch towards the user, as the library counts it
constexpr int WHEEL_AWAY = 1;

// Puts the library, the editor and the level in a known state before each test, because the wheel,
// the mouse, the keys and the view are globals that outlive a test. Buttons and keys are released
// before and after each test, so a key held by one case can't turn the next case's scroll into a
// sideways one or a zoom.
class WheelInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_allegro_without_display();
        reset_editor();
        fresh_level();
        release();
        read_wheel();  // the notches of earlier tests are not this one's
        clear(buffer);
        // An empty script, so no scripted moves are left over from an earlier test.
        start({});
    }
    void TearDown() override { release(); }

    static void release()
    {
        // The key table is volatile in Allegro and memset takes a plain pointer, hence the cast;
        // it has one byte per key, so KEY_MAX is also its size in bytes.
        mouse_b = 0;
        std::memset(const_cast<char *>(key), 0, KEY_MAX);
    }
    static void set_view(int zoom, int x, int y)
    {
        zoom_mode = zoom;
        view_x = x;
        view_y = y;
        // A selection is planted with every view, so that a test can tell whether the move dropped
        // it.
        sel_x1 = 1, sel_y1 = 1, sel_x2 = 5, sel_y2 = 5;
    }
    // One pass of the frame loop with the wheel turned by n notches since the last.
    static void turn(int n, int held_key = 0)
    {
        // The key stays down after the call; TearDown lets it go.
        if (held_key)
            key[held_key] = 1;
        // The order matters: read_wheel turns the change in mouse_z into this pass's notches, and
        // the handler then acts on those. The wheel's work is done within the pass, so no mode may
        // hold afterwards.
        mouse_z += n;
        read_wheel();
        handle_wheel_and_pan();
        EXPECT_FALSE(mode_holds());
    }
};

struct wheel_case {
    const char *name;
    int held_key;  // 0 for none
    int notches;
    int zoom, x, y, pointer_x, pointer_y;  // before
    int want_zoom, want_x, want_y;
    // False when the view's origin moves. A zoom that leaves the origin where it was, as at the
    // top left, keeps the selection.
    bool selection_kept;
};
NAMED_ROW_PRINTER(wheel_case)

class WheelTurn : public WheelInput, public ::testing::WithParamInterface<wheel_case> {};

TEST_P(WheelTurn, MovesTheViewAsTheKeysWould)
{
    const wheel_case &c = GetParam();
    set_view(c.zoom, c.x, c.y);
    mouse_x = c.pointer_x, mouse_y = c.pointer_y;
    turn(c.notches, c.held_key);
    EXPECT_EQ(zoom_mode, c.want_zoom);
    EXPECT_EQ(view_x, c.want_x);
    EXPECT_EQ(view_y, c.want_y);
    EXPECT_EQ(sel_x1 != NO_SELECTION, c.selection_kept);
}

// The origin stops at (69, 79) in the far zoom and at (84, 89) in the near one. Four notches down
// from row 87 would reach 91 and stop at 89; the view still moved, so the selection goes. For the
// zoom, 400 / 20 + 2 and 400 / 40 + 12 both give column 22, and 300 / 20 + 2 and 300 / 40 + 10
// both give row 17.
INSTANTIATE_TEST_SUITE_P(Notches, WheelTurn, ::testing::Values(
    wheel_case{"towards scrolls down", 0, WHEEL_TOWARDS, ZOOM_FAR, 3, 4, 320, 240, ZOOM_FAR, 3, 5, false},
    wheel_case{"away scrolls up", 0, WHEEL_AWAY, ZOOM_FAR, 3, 4, 320, 240, ZOOM_FAR, 3, 3, false},
    wheel_case{"three notches in a pass, three cells", 0, 3 * WHEEL_TOWARDS, ZOOM_FAR, 0, 0, 320, 240, ZOOM_FAR, 0, 3,
               false},
    wheel_case{"away at the top does nothing", 0, WHEEL_AWAY, ZOOM_FAR, 3, 0, 320, 240, ZOOM_FAR, 3, 0, true},
    wheel_case{"towards at the far zoom's bottom", 0, WHEEL_TOWARDS, ZOOM_FAR, 0, 79, 320, 240, ZOOM_FAR, 0, 79, true},
    wheel_case{"towards past the near zoom's bottom", 0, 4 * WHEEL_TOWARDS, ZOOM_NEAR, 0, 87, 320, 240, ZOOM_NEAR, 0,
               89, false},
    wheel_case{"shift towards scrolls right", KEY_LSHIFT, WHEEL_TOWARDS, ZOOM_FAR, 3, 4, 320, 240, ZOOM_FAR, 4, 4,
               false},
    wheel_case{"shift away scrolls left", KEY_RSHIFT, WHEEL_AWAY, ZOOM_FAR, 3, 4, 320, 240, ZOOM_FAR, 2, 4, false},
    wheel_case{"shift towards at the far zoom's right edge", KEY_LSHIFT, WHEEL_TOWARDS, ZOOM_FAR, 69, 4, 320, 240,
               ZOOM_FAR, 69, 4, true},
    // Cell (22, 17) lies under (400, 300) before and after.
    wheel_case{"ctrl away zooms in at the pointer", KEY_LCONTROL, WHEEL_AWAY, ZOOM_FAR, 2, 2, 400, 300, ZOOM_NEAR, 12,
               10, false},
    wheel_case{"ctrl towards zooms out at the pointer", KEY_RCONTROL, WHEEL_TOWARDS, ZOOM_NEAR, 12, 10, 400, 300,
               ZOOM_FAR, 2, 2, false},
    wheel_case{"ctrl away in the near zoom stays", KEY_LCONTROL, WHEEL_AWAY, ZOOM_NEAR, 12, 10, 400, 300, ZOOM_NEAR,
               12, 10, true},
    wheel_case{"ctrl towards in the far zoom stays", KEY_LCONTROL, WHEEL_TOWARDS, ZOOM_FAR, 2, 2, 400, 300, ZOOM_FAR,
               2, 2, true},
    wheel_case{"ctrl in at the top left keeps the origin", KEY_LCONTROL, WHEEL_AWAY, ZOOM_FAR, 0, 0, 0, 0, ZOOM_NEAR,
               0, 0, true},
    // The cell under the pointer cannot stay: the near zoom stops at (84, 89).
    wheel_case{"ctrl in at the bottom right stops at the bounds", KEY_LCONTROL, WHEEL_AWAY, ZOOM_FAR, 69, 79, 639,
               479, ZOOM_NEAR, 84, 89, false},
    wheel_case{"ctrl out at the bottom right stops at the bounds", KEY_LCONTROL, WHEEL_TOWARDS, ZOOM_NEAR, 84, 89, 0,
               0, ZOOM_FAR, 69, 79, false}),
    row_name());

TEST_F(WheelInput, AStillWheelDoesNothing)
{
    set_view(ZOOM_FAR, 3, 4);
    turn(0);
    EXPECT_EQ(view_x, 3);
    EXPECT_EQ(view_y, 4);
    EXPECT_NE(sel_x1, NO_SELECTION);
}

TEST_F(WheelInput, NotchesTakenElsewhereLeaveTheView)
{
    set_view(ZOOM_FAR, 3, 4);
    wheel_taken_elsewhere = [] { return true; };
    turn(WHEEL_TOWARDS);
    // Cleared before the second turn, which has to reach the view, and so that later tests don't
    // inherit the hook.
    wheel_taken_elsewhere = nullptr;
    EXPECT_EQ(view_y, 4);
    EXPECT_EQ(wheel_notches(), WHEEL_TOWARDS);  // still there for the one that took them
    // One cell, from 4 to 5 and not to 6: the notch taken elsewhere is not made up for later.
    turn(WHEEL_TOWARDS);
    EXPECT_EQ(view_y, 5);
}

// Every reader in a pass sees the same notches, and the next pass only its own.
TEST_F(WheelInput, NotchesAreThePassesOwn)
{
    mouse_z += 2;
    read_wheel();
    EXPECT_EQ(wheel_notches(), 2);
    EXPECT_EQ(wheel_notches(), 2);
    // mouse_z has not changed since the last reading, so this pass has no notches.
    read_wheel();
    EXPECT_EQ(wheel_notches(), 0);
    mouse_z -= 5;
    read_wheel();
    EXPECT_EQ(wheel_notches(), -5);
}

struct pan_case {
    const char *name;
    int zoom, x, y;
    std::vector<step> moves;  // from (400, 300) with the middle button down, then released
    int want_x, want_y;
};
NAMED_ROW_PRINTER(pan_case)

class MiddlePan : public WheelInput, public ::testing::WithParamInterface<pan_case> {};

TEST_P(MiddlePan, TheMapFollowsThePointerInWholeCells)
{
    const pan_case &c = GetParam();
    set_view(c.zoom, c.x, c.y);
    mouse_x = 400, mouse_y = 300, mouse_b = MIDDLE_BUTTON_ONLY;
    std::vector<step> script = c.moves;
    // The release comes one step after the last move, so every move is made with the button still
    // down: two moves are numbered 1 and 2, the release 3.
    script.push_back(buttons_after(int(c.moves.size()) + 1, 0));
    start(script);
    // This call only starts the pan, which then holds as a mode; the scripted moves are played by
    // run_held_passes.
    handle_wheel_and_pan();
    EXPECT_TRUE(mode_holds());
    run_held_passes();
    EXPECT_FALSE(cut_off());
    EXPECT_EQ(view_x, c.want_x);
    EXPECT_EQ(view_y, c.want_y);
}

// The view moves against the pointer by the pixels divided by the cell size, with the remainder
// dropped: 119 / 20 is 5 cells, and 81 / 40 and 80 / 40 are both 2, taking (10, 10) to (8, 8). The
// last case asks for 60 + 20 and 70 + 15, and stops at (69, 79).
INSTANTIATE_TEST_SUITE_P(Drags, MiddlePan, ::testing::Values(
    pan_case{"100 left at 20-pixel cells is 5 cells right", ZOOM_FAR, 10, 10,
             {move_after(1, 350, 300), move_after(2, 300, 300)}, 15, 10},
    pan_case{"119 left is still 5 cells", ZOOM_FAR, 10, 10, {move_after(1, 281, 300)}, 15, 10},
    pan_case{"19 right is no cell yet", ZOOM_FAR, 10, 10, {move_after(1, 419, 300)}, 10, 10},
    pan_case{"down and right at 40-pixel cells", ZOOM_NEAR, 10, 10, {move_after(1, 481, 380)}, 8, 8},
    pan_case{"there and back ends where it began", ZOOM_FAR, 10, 10,
             {move_after(1, 200, 100), move_after(2, 400, 300)}, 10, 10},
    pan_case{"past the top left stops at the corner", ZOOM_FAR, 2, 3, {move_after(1, 639, 479)}, 0, 0},
    pan_case{"past the bottom right stops at the far zoom's bounds", ZOOM_FAR, 60, 70, {move_after(1, 0, 0)}, 69, 79}),
    row_name());

// A pan that moves the view drops the selection as any scroll does; one that does not keeps it.
TEST_F(WheelInput, APanThatMovesClearsTheSelection)
{
    set_view(ZOOM_FAR, 10, 10);
    mouse_x = 400, mouse_y = 300, mouse_b = MIDDLE_BUTTON_ONLY;
    // Five pixels are less than a 20-pixel cell, so the view stays put.
    start({move_after(1, 405, 300), buttons_after(2, 0)});
    handle_wheel_and_pan();
    run_held_passes();
    EXPECT_NE(sel_x1, NO_SELECTION);
    // The first script ended with the button up, so it has to be pressed again before the second
    // pan.
    mouse_b = MIDDLE_BUTTON_ONLY;
    start({move_after(1, 300, 300), buttons_after(2, 0)});
    handle_wheel_and_pan();
    run_held_passes();
    EXPECT_EQ(sel_x1, NO_SELECTION);
}

TEST_F(WheelInput, OtherButtonsWithTheMiddleStartNoPan)
{
    // Both bits are set, so mouse_b no longer equals the middle button alone.
    mouse_b = MIDDLE_BUTTON_ONLY | LEFT_BUTTON_ONLY;
    handle_wheel_and_pan();
    EXPECT_FALSE(mode_holds());
}

}  // namespace
