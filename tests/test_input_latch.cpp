// No press lost: the library's key and mouse events fed to the latch as
// its callbacks would, between passes of the frame loop's input, with the
// library's own state written first as the library writes it.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "input/edit_steps.h"
#include "input/input_mode.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/pointer.h"
#include "input/press_latch.h"
#include "view/view_state.h"
#include "tests/level_access.h"
#include "tests/named_rows.h"
#include "tests/scripted_frames.h"
#include "tests/test_support.h"

namespace {

constexpr int KEY_RELEASE = 0x80;    // the release bit of a low-level scancode
constexpr int TILE_IN_HAND = 7;
constexpr int MARKED_TILE = 33;
constexpr int MARKED_X = 30, MARKED_Y = 20;  // far zoom: the pixel over map cell (1, 1), which holds MARKED_TILE
constexpr int REST_X = 610, REST_Y = 300;    // where the pointer goes after a press: over map cell (30, 15)

enum class act { key_down, key_up, button_down, button_up, move_to };

struct event {
    act what;
    int a;      // key_down, key_up: the key; button_down: the button bits
    int x = 0;  // button_down: where the pointer is at the press; move_to: where it goes
    int y = 0;
};

event down(int k) { return {act::key_down, k}; }
event up(int k) { return {act::key_up, k}; }
event press_at(int x, int y, int buttons = LEFT_BUTTON_ONLY) { return {act::button_down, buttons, x, y}; }
event let_go() { return {act::button_up, 0}; }
event move_to(int x, int y) { return {act::move_to, 0, x, y}; }

// The library writes its state, then calls the callback; a release moves the pointer on.
void send(const event &e)
{
    switch (e.what) {
    case act::key_down:
        key[e.a] = -1;
        latch_key_event(e.a);
        break;
    case act::key_up:
        key[e.a] = 0;
        latch_key_event(e.a | KEY_RELEASE);
        break;
    case act::button_down:
        mouse_x = e.x, mouse_y = e.y, mouse_b = e.a;
        latch_mouse_event(MOUSE_FLAG_MOVE | MOUSE_FLAG_LEFT_DOWN);
        break;
    case act::button_up:
        mouse_b = 0;
        latch_mouse_event(MOUSE_FLAG_LEFT_UP | MOUSE_FLAG_RIGHT_UP);
        mouse_x = REST_X, mouse_y = REST_Y;
        latch_mouse_event(MOUSE_FLAG_MOVE);
        break;
    case act::move_to:
        mouse_x = e.x, mouse_y = e.y;
        latch_mouse_event(MOUSE_FLAG_MOVE);
        break;
    }
}

// One pass of the frame loop's input, and the passes of any mode it starts.
void frame_pass()
{
    take_latched_presses();
    settle_edit_step();
    handle_keys();
    for (int held = 0; mode_holds() && held < scripted::GRACE_FRAMES; ++held) {
        take_latched_presses();
        run_mode_pass();
    }
    handle_mouse();
    for (int held = 0; mode_holds() && held < scripted::GRACE_FRAMES; ++held) {
        take_latched_presses();
        run_mode_pass();
    }
    ASSERT_FALSE(mode_holds()) << "a mode outlived the presses";
}

// After the script: enough to take what waits, a press after a taken one
// waiting a pass more for the pass that sees the release between them.
constexpr int SETTLING_PASSES = 24;

class Latch : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_allegro_without_display();
        release_all();
        reset_editor();
        fresh_level();
        view_x = view_y = 0;
        zoom_mode = ZOOM_FAR;
        current_tile = TILE_IN_HAND;
        put_tile(1, 1, MARKED_TILE);
        reset_history();
        scripted::start({});
        install_press_latch();
        frame_pass();  // nothing held, so nothing counts as held from an earlier test
    }
    void TearDown() override
    {
        remove_press_latch();
        release_all();
    }
    static void release_all()
    {
        mouse_b = 0;
        mouse_x = REST_X, mouse_y = REST_Y;
        for (int k = 0; k < KEY_MAX; ++k)
            key[k] = 0;
    }
};

// The events sent before each pass; then the passes that take what waits.
struct latch_case {
    const char *name;
    std::vector<std::vector<event>> before_pass;
    int want_tile;
    std::vector<cell_pos> painted;  // the cells that hold TILE_IN_HAND; every other cell stays as it was
    int want_steps;                 // undo steps recorded
};

NAMED_ROW_PRINTER(latch_case)

class LatchedPresses : public Latch, public ::testing::WithParamInterface<latch_case> {};

TEST_P(LatchedPresses, EachPressActsOnce)
{
    const latch_case &c = GetParam();
    for (const std::vector<event> &events : c.before_pass) {
        for (const event &e : events)
            send(e);
        frame_pass();
    }
    for (int i = 0; i < SETTLING_PASSES; ++i)
        frame_pass();
    EXPECT_EQ(current_tile, c.want_tile);
    std::vector<uint16_t> want(MAP_CELLS, 0);
    want[cell_index(1, 1)] = MARKED_TILE;
    for (cell_pos p : c.painted)
        want[cell_index(p.x, p.y)] = uint16_t(TILE_IN_HAND);
    EXPECT_EQ(tiles(), want) << "other cells painted than the presses'";
    EXPECT_EQ(undo_steps(), c.want_steps);
}

const std::vector<event> PAGE_DOWN_TAP = {down(KEY_PGDN), up(KEY_PGDN)};
const std::vector<event> A_TAP = {down(KEY_A), up(KEY_A)};

std::vector<event> twice(std::vector<event> events)
{
    std::vector<event> both = events;
    both.insert(both.end(), events.begin(), events.end());
    return both;
}

// Far zoom, view at the origin: pixel (20 x + 10, 20 y + 10) is over map cell (x, y).
event click_cell(int x, int y, int buttons = LEFT_BUTTON_ONLY) { return press_at(20 * x + 10, 20 * y + 10, buttons); }

INSTANTIATE_TEST_SUITE_P(Latch, LatchedPresses, ::testing::Values(
    latch_case{"a Page Down tap between passes steps once",
               {PAGE_DOWN_TAP, PAGE_DOWN_TAP, PAGE_DOWN_TAP}, TILE_IN_HAND + 3, {}, 0},
    latch_case{"two taps between the same passes step twice", {twice(PAGE_DOWN_TAP)}, TILE_IN_HAND + 2, {}, 0},
    latch_case{"Page Down held over passes steps once",
               {{down(KEY_PGDN)}, {}, {}, {up(KEY_PGDN)}}, TILE_IN_HAND + 1, {}, 0},
    latch_case{"a held key's repeats are no presses",
               {{down(KEY_PGDN)}, {down(KEY_PGDN), down(KEY_PGDN)}, {down(KEY_PGDN), up(KEY_PGDN)}},
               TILE_IN_HAND + 1, {}, 0},
    latch_case{"let go and pressed again between passes is a second press",
               {{down(KEY_PGDN)}, {up(KEY_PGDN), down(KEY_PGDN)}, {up(KEY_PGDN)}}, TILE_IN_HAND + 2, {}, 0},
    latch_case{"a tap of A makes the tile key's first step", {A_TAP}, TILE_IN_HAND + 1, {}, 0},
    latch_case{"A held for three passes steps three times", {{down(KEY_A)}, {}, {}, {up(KEY_A)}},
               TILE_IN_HAND + 3, {}, 0},
    latch_case{"Ctrl+Z tapped whole between passes is no tile step",
               {{down(KEY_LCONTROL), down(KEY_Z), up(KEY_Z), up(KEY_LCONTROL)}}, TILE_IN_HAND, {}, 0},
    latch_case{"Ctrl let go and pressed again with Z is still Ctrl+Z",
               {{down(KEY_LCONTROL)}, {up(KEY_LCONTROL), down(KEY_LCONTROL), down(KEY_Z)}, {up(KEY_Z)},
                {up(KEY_LCONTROL)}},
               TILE_IN_HAND, {}, 0},
    latch_case{"a click paints where it was pressed, not where the pointer went",
               {{click_cell(15, 15), let_go()}}, TILE_IN_HAND, {{15, 15}}, 1},
    latch_case{"two clicks between the same passes paint two cells, two steps",
               {{click_cell(15, 15), let_go(), click_cell(20, 15), let_go()}}, TILE_IN_HAND, {{15, 15}, {20, 15}}, 2},
    latch_case{"ten clicks between passes paint ten cells",
               {{click_cell(2, 15), let_go()}, {click_cell(4, 15), let_go()}, {click_cell(6, 15), let_go()},
                {click_cell(8, 15), let_go()}, {click_cell(10, 15), let_go()}, {click_cell(12, 15), let_go()},
                {click_cell(14, 15), let_go()}, {click_cell(16, 15), let_go()}, {click_cell(18, 15), let_go()},
                {click_cell(20, 15), let_go()}},
               TILE_IN_HAND,
               {{2, 15}, {4, 15}, {6, 15}, {8, 15}, {10, 15}, {12, 15}, {14, 15}, {16, 15}, {18, 15}, {20, 15}}, 10},
    latch_case{"a drag let go between passes paints up to where it was let go",
               {{click_cell(2, 15)}, {move_to(20 * 6 + 10, 20 * 15 + 10), let_go()}}, TILE_IN_HAND,
               {{2, 15}, {3, 15}, {4, 15}, {5, 15}, {6, 15}}, 1},
    latch_case{"a drag made whole between passes paints from its press to its release",
               {{click_cell(2, 15), move_to(20 * 5 + 10, 20 * 15 + 10), let_go()}}, TILE_IN_HAND,
               {{2, 15}, {3, 15}, {4, 15}, {5, 15}}, 1},
    latch_case{"a right click picks the tile where it was pressed",
               {{press_at(MARKED_X, MARKED_Y, RIGHT_BUTTON_ONLY), let_go()}}, MARKED_TILE, {}, 0},
    latch_case{"a click on the panel's tile-up steps once",
               {{press_at(15, 40), let_go()}, {press_at(15, 40), let_go()}}, TILE_IN_HAND + 2, {}, 0}),
    row_name());

TEST_F(Latch, PressesBeforeTheFirstPassAreDropped)
{
    for (const event &e : twice(PAGE_DOWN_TAP))
        send(e);
    send(click_cell(15, 15));
    send(let_go());
    forget_latched_presses();
    for (int i = 0; i < SETTLING_PASSES; ++i)
        frame_pass();
    EXPECT_EQ(current_tile, TILE_IN_HAND);
    EXPECT_EQ(map_tile(15, 15), 0);
}

// The library lets the button go and moves the pointer on while a pass is
// under way: that pass still sees the button held where it was, never the
// button held at the cell the pointer came to after.
TEST_F(Latch, APassSeesThePointerAndTheButtonsAsTheyWereTogether)
{
    send(press_at(MARKED_X, MARKED_Y, RIGHT_BUTTON_ONLY));
    frame_pass();
    ASSERT_EQ(current_tile, MARKED_TILE);
    take_latched_presses();
    send(let_go());  // to REST_X, REST_Y, over a cell of tile 0
    handle_mouse();
    EXPECT_EQ(current_tile, MARKED_TILE) << "picked where the pointer went after the release";
    for (int i = 0; i < SETTLING_PASSES; ++i)
        frame_pass();
    EXPECT_EQ(current_tile, MARKED_TILE);
}

// One pass as the frame loop runs it: a mode's, or the editing handlers'.
void loop_pass()
{
    take_latched_presses();
    if (mode_holds()) {
        run_mode_pass();
        return;
    }
    settle_edit_step();
    handle_keys();
    handle_mouse();
}

struct held_case {
    const char *name;
    std::vector<event> press;  // starts a mode of a held button
};
NAMED_ROW_PRINTER(held_case)

class KeysWhileHeld : public Latch, public ::testing::WithParamInterface<held_case> {};

// A key tapped while the button is held waits for the mode's end, then acts once.
TEST_P(KeysWhileHeld, ActOnceTheButtonIsLetGo)
{
    for (const event &e : GetParam().press)
        send(e);
    loop_pass();
    ASSERT_TRUE(mode_holds());
    send(move_to(REST_X - 20, REST_Y + 20));
    loop_pass();
    send(down(KEY_PGDN));
    send(up(KEY_PGDN));
    loop_pass();
    loop_pass();
    EXPECT_EQ(current_tile, TILE_IN_HAND) << "no key acts while the button is held";
    send(let_go());
    send(up(KEY_LSHIFT));
    for (int i = 0; i < SETTLING_PASSES; ++i)
        loop_pass();
    EXPECT_FALSE(mode_holds());
    EXPECT_EQ(current_tile, TILE_IN_HAND + 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, KeysWhileHeld, ::testing::Values(
    held_case{"the panel dragged", {press_at(195, 95)}},  // off its buttons
    held_case{"a block selected", {down(KEY_LSHIFT), click_cell(3, 15)}}),
    row_name());

}  // namespace
