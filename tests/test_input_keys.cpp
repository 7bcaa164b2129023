// Keyboard commands: held keys read from key[], one pass of handle_keys at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "input/commands.h"
#include "input/input_mode.h"
#include "input/keys.h"
#include "input/level_form_input.h"
#include "input/mouse.h"
#include "map/edit_history.h"
#include "view/overlay_state.h"
#include "view/view_state.h"
#include "tests/named_rows.h"
#include "tests/scripted_frames.h"
#include "tests/test_support.h"
#include "tests/level_access.h"

namespace {

// The library declares key[] volatile, one char a key, and memset takes a plain pointer, hence the
// cast.
void release_all_keys() { std::memset(const_cast<char *>(key), 0, KEY_MAX); }

// Replaces the whole set of held keys and does not add to it: a second call lets go whatever the
// first held. CtrlCAndCtrlVCopyAndPasteAsTheLettersDo relies on this to release C before V goes
// down.
void hold(const std::vector<int> &keys)
{
    release_all_keys();
    for (int k : keys)
        key[k] = 1;
}

// Starts each test from one known state: an empty map in the far zoom at the origin, tile 0, no
// key down, the pointer at (0, 0) and a block selected from cell (1, 1) to (5, 5).
class KeyCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_allegro_without_display();
        reset_editor();
        fresh_level();
        reset_history();
        release_all_keys();
        zoom_mode = ZOOM_FAR;
        view_x = view_y = 0;
        current_tile = 0;
        sel_x1 = sel_y1 = 1;
        sel_x2 = sel_y2 = 5;
        mouse_x = mouse_y = 0;
    }
    // key[] is global, so a key left down would act in the next test.
    void TearDown() override { release_all_keys(); }
};

// What a row sets before the passes and expects after them. Of the selection only sel_x1 varies,
// as scrolling sets it to -1 and leaves the other three corners' values alone.
struct view_state {
    int zoom, view_x, view_y, tile, sel_x1;
};

struct key_case {
    const char *name;
    view_state start;
    std::vector<int> keys;
    // The keys stay down over all the passes, so a held key acts once in each: A from tile 48 over
    // 5 passes goes 49, 50, 51 and stops there.
    int passes;
    view_state want;
};

NAMED_ROW_PRINTER(key_case)

class HeldKeys : public KeyCommands, public ::testing::WithParamInterface<key_case> {};

constexpr int NEAR = ZOOM_NEAR, FAR = ZOOM_FAR;

TEST_P(HeldKeys, ActInTableOrder)
{
    const key_case &c = GetParam();
    zoom_mode = c.start.zoom;
    view_x = c.start.view_x;
    view_y = c.start.view_y;
    current_tile = c.start.tile;
    sel_x1 = static_cast<int16_t>(c.start.sel_x1);
    hold(c.keys);
    for (int i = 0; i < c.passes; ++i) {
        handle_keys();
        // Lets any mode the keys started run out before the next pass or the checks.
        scripted::run_held_passes();
    }
    EXPECT_EQ(zoom_mode, c.want.zoom);
    EXPECT_EQ(view_x, c.want.view_x);
    EXPECT_EQ(view_y, c.want.view_y);
    EXPECT_EQ(current_tile, c.want.tile);
    EXPECT_EQ(sel_x1, c.want.sel_x1);
    EXPECT_EQ(sel_y1, 1);  // scrolling clears only the first column
    EXPECT_EQ(sel_x2, 5);
    EXPECT_EQ(sel_y2, 5);
    // No row here may write to the map; this is what catches a Ctrl+F that fills with tile 10
    // after all.
    EXPECT_TRUE(all_tiles([](uint16_t v) { return v == 0; }));
}

// Several rows fix the order within a pass. With 0 and Right at column 69 the far zoom's bound
// still stops the first pass, so only the second reaches 70. With 1 and Right at 69 the view moves
// to 70 and is pulled back to 69, which shows only in the cleared selection. Up and Down together
// go 40, 39, 40: the view ends where it was, yet the selection is cleared.
INSTANTIATE_TEST_SUITE_P(Keys, HeldKeys, ::testing::Values(
    key_case{"0 and 1 together end in the far zoom", {NEAR, 0, 0, 0, 1}, {KEY_0, KEY_1}, 1, {FAR, 0, 0, 0, 1}},
    key_case{"0 alone", {FAR, 5, 5, 0, 1}, {KEY_0}, 1, {NEAR, 5, 5, 0, 1}},
    key_case{"0 and Right at 69: bound of the far zoom", {FAR, 69, 0, 0, 1}, {KEY_0, KEY_RIGHT}, 1, {NEAR, 69, 0, 0, 1}},
    key_case{"0 and Right at 69: next pass moves", {FAR, 69, 0, 0, 1}, {KEY_0, KEY_RIGHT}, 2, {NEAR, 70, 0, 0, -1}},
    key_case{"Up at row 0 keeps the selection", {FAR, 3, 0, 0, 1}, {KEY_UP}, 1, {FAR, 3, 0, 0, 1}},
    key_case{"Left at column 0 keeps the selection", {FAR, 0, 3, 0, 1}, {KEY_LEFT}, 1, {FAR, 0, 3, 0, 1}},
    key_case{"Down at the far zoom's last row", {FAR, 0, 79, 0, 1}, {KEY_DOWN}, 1, {FAR, 0, 79, 0, 1}},
    key_case{"Down past 79 in the near zoom", {NEAR, 0, 79, 0, 1}, {KEY_DOWN}, 1, {NEAR, 0, 80, 0, -1}},
    key_case{"Right at the near zoom's last column", {NEAR, 84, 0, 0, 1}, {KEY_RIGHT}, 1, {NEAR, 84, 0, 0, 1}},
    key_case{"Up and Down together clear the selection", {FAR, 0, 40, 0, 1}, {KEY_UP, KEY_DOWN}, 1, {FAR, 0, 40, 0, -1}},
    key_case{"Left and Right together", {NEAR, 30, 0, 0, 1}, {KEY_LEFT, KEY_RIGHT}, 1, {NEAR, 30, 0, 0, -1}},
    key_case{"diagonal scroll", {FAR, 10, 10, 0, 1}, {KEY_DOWN, KEY_RIGHT}, 3, {FAR, 13, 13, 0, -1}},
    key_case{"A steps up to 51", {FAR, 0, 0, 50, 1}, {KEY_A}, 1, {FAR, 0, 0, 51, 1}},
    key_case{"A at 51 does nothing", {FAR, 0, 0, 51, 1}, {KEY_A}, 1, {FAR, 0, 0, 51, 1}},
    key_case{"Z at 0 does nothing", {FAR, 0, 0, 0, 1}, {KEY_Z}, 1, {FAR, 0, 0, 0, 1}},
    key_case{"Z steps a picked tile down", {FAR, 0, 0, 300, 1}, {KEY_Z}, 1, {FAR, 0, 0, 299, 1}},
    key_case{"A and Z together", {FAR, 0, 0, 10, 1}, {KEY_A, KEY_Z}, 1, {FAR, 0, 0, 10, 1}},
    key_case{"A held over passes", {FAR, 0, 0, 48, 1}, {KEY_A}, 5, {FAR, 0, 0, 51, 1}},
        // The far zoom cannot show origins the near zoom allows: the view is
        // pulled back into the map without touching the selection.
    key_case{"to the far zoom past both bounds", {NEAR, 80, 85, 0, 1}, {KEY_1}, 1, {FAR, 69, 79, 0, 1}},
    key_case{"to the far zoom past column 69", {NEAR, 70, 10, 0, 1}, {KEY_1}, 1, {FAR, 69, 10, 0, 1}},
    key_case{"to the far zoom past row 79", {NEAR, 10, 80, 0, 1}, {KEY_1}, 1, {FAR, 10, 79, 0, 1}},
    key_case{"to the far zoom with Right at 69", {NEAR, 69, 0, 0, 1}, {KEY_1, KEY_RIGHT}, 1, {FAR, 69, 0, 0, -1}},
    key_case{"to the far zoom with Left at 84", {NEAR, 84, 0, 0, 1}, {KEY_1, KEY_LEFT}, 1, {FAR, 69, 0, 0, -1}},
        // A Ctrl key held keeps A, Z and F from acting, and nothing else.
    key_case{"Ctrl+A does not step the tile", {FAR, 0, 0, 10, 1}, {KEY_LCONTROL, KEY_A}, 2, {FAR, 0, 0, 10, 1}},
    key_case{"right Ctrl+A neither", {FAR, 0, 0, 10, 1}, {KEY_RCONTROL, KEY_A}, 1, {FAR, 0, 0, 10, 1}},
    key_case{"Ctrl+Z does not step the tile", {FAR, 0, 0, 10, 1}, {KEY_LCONTROL, KEY_Z}, 3, {FAR, 0, 0, 10, 1}},
    key_case{"Ctrl+F does not fill", {FAR, 0, 0, 10, 1}, {KEY_RCONTROL, KEY_F}, 2, {FAR, 0, 0, 10, 1}},
    key_case{"Ctrl with a zoom key and an arrow", {FAR, 10, 10, 0, 1}, {KEY_LCONTROL, KEY_0, KEY_DOWN}, 1,
         {NEAR, 10, 11, 0, -1}}),
    row_name());

TEST_F(KeyCommands, FillUsesTheTileOfThisPass)
{
    // A must act before F within the pass: the tile goes from 50 to 51 and the fill writes 51.
    // Filling first would leave 50 everywhere.
    current_tile = 50;
    hold({KEY_A, KEY_F});
    handle_keys();
    scripted::run_held_passes();
    EXPECT_TRUE(all_tiles([](uint16_t v) { return v == 51; }));
    EXPECT_EQ(sel_x1, 1);
}

TEST_F(KeyCommands, CopyAndPasteInOnePassWriteTheBlockAtThePointer)
{
    // Opposite corners of the selection get different tiles, so that a block cut short, shifted or
    // turned round would show.
    put_tile(1, 1, 7);
    put_tile(5, 5, 9);
    mouse_x = 200;  // far zoom: map cell (10, 12)
    mouse_y = 240;
    hold({KEY_C, KEY_V});
    // The paste lasts until V is let go, and nothing else here lets it go, so a second thread does
    // so after 50 ms. It has to be started before handle_keys.
    std::thread releaser([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        key[KEY_V] = 0;
    });
    handle_keys();
    scripted::run_held_passes();
    releaser.join();
    // The clip sizes are distances, not counts: columns 1 to 5 give 4. Pasted at (10, 12), the far
    // corner therefore lands on (14, 16).
    EXPECT_EQ(clip_dx, 4);
    EXPECT_EQ(clip_dy, 4);
    EXPECT_EQ(map_tile(10, 12), 7);
    EXPECT_EQ(map_tile(14, 16), 9);
    // Four cells are not 0: the two marked ones and their two copies.
    EXPECT_EQ(count_tiles(0), MAP_CELLS - 4);
}

TEST_F(KeyCommands, CtrlCAndCtrlVCopyAndPasteAsTheLettersDo)
{
    for (int ctrl : {KEY_LCONTROL, KEY_RCONTROL}) {
        SCOPED_TRACE(ctrl == KEY_LCONTROL ? "left Ctrl" : "right Ctrl");
        // Run by hand for each Ctrl key. Without a fresh map the 7 pasted in the left Ctrl round
        // would still be at (10, 12) and hide a right Ctrl that does nothing.
        SetUp();
        put_tile(1, 1, 7);
        mouse_x = 200;  // far zoom: map cell (10, 12)
        mouse_y = 240;
        hold({ctrl, KEY_C});
        handle_keys();
        scripted::run_held_passes();
        EXPECT_EQ(clip_dx, 4);
        hold({ctrl, KEY_V});
        std::thread releaser([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            key[KEY_V] = 0;
        });
        handle_keys();
        scripted::run_held_passes();
        releaser.join();
        EXPECT_EQ(map_tile(10, 12), 7);
        EXPECT_EQ(count_tiles(0), MAP_CELLS - 2);
    }
}

TEST_F(KeyCommands, PasteBeforeAnyCopyDoesNothing)
{
    // Gives the clipboard a tile other than 0, so that a paste made by mistake would show on the
    // map. The -1 in clip_dx is what says nothing was copied.
    clip_cells[0] = 5;
    hold({KEY_V});
    handle_keys();  // would not return if it pasted, V being held
    scripted::run_held_passes();
    EXPECT_EQ(clip_dx, -1);
    EXPECT_TRUE(all_tiles([](uint16_t v) { return v == 0; }));
}

TEST_F(KeyCommands, HeldPasteKeyPastesOnce)
{
    // A distance of 0 both ways is a block of one cell, holding tile 42.
    clip_dx = clip_dy = 0;
    clip_cells[0] = 42;
    mouse_x = 40;  // far zoom: map cell (2, 0)
    mouse_y = 0;
    hold({KEY_V});
    // Atomic because the user thread writes it while this one reads it.
    std::atomic<bool> released{false};
    std::thread user([&] {
        // The pointer moves on while the key is still down, then the key goes up.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        mouse_x = 400;  // map cell (20, 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Set before the key goes up: in the other order the paste could end and the flag be read
        // while still false.
        released = true;
        key[KEY_V] = 0;
    });
    handle_keys();
    scripted::run_held_passes();
    // Read before the join, after which it would be true whatever handle_keys had done.
    const bool returned_after_release = released;
    user.join();
    // V is up by now; this pass shows that no second paste was left waiting for the pointer's new
    // cell.
    handle_keys();
    scripted::run_held_passes();
    EXPECT_TRUE(returned_after_release);
    EXPECT_EQ(map_tile(2, 0), 42);
    EXPECT_EQ(map_tile(20, 0), 0);
    EXPECT_EQ(count_tiles(0), MAP_CELLS - 1);
}

}  // namespace

namespace {

bool help_lists(const std::string &trigger, const std::string &description)
{
    // Trigger and description must match in the same entry, since a trigger alone is not unique:
    // Escape closes both the palette and the chooser.
    for (const help_section &s : help_content.sections)
        for (const help_entry &e : s.entries)
            if (e.trigger == trigger && e.description == description)
                return true;
    return false;
}

// F1's help is made from the table, so a row added appears in it; F then
// closes it and, held on, fills nothing.
TEST_F(KeyCommands, TheHelpListsEveryRowAndTheKeyThatClosesItDoesNothingElse)
{
    // A tile other than the fresh map's 0, so that a fill by F could be counted at the end.
    current_tile = 3;
    // F1 goes up first, then F goes down at 2 and stays down until 5, leaving time for a held F to
    // reach the fill if the help let it through.
    scripted::start({scripted::key_after(1, KEY_F1, false), scripted::key_after(2, KEY_F, true),
                     scripted::key_after(5, KEY_F, false)});
    hold({KEY_F1});
    handle_keys();
    ASSERT_TRUE(help_shown);
    const command_table t = all_commands();
    for (int i = 0; i < t.count; ++i)
        EXPECT_TRUE(help_lists(t.rows[i].trigger_name, t.rows[i].description)) << t.rows[i].trigger_name;
    // The pointer's and the form's lines are not rows of the command table, so the loop above does
    // not cover them.
    for (const help_rows rows : {pointer_help(), form_key_help()})
        for (int i = 0; i < rows.count; ++i)
            EXPECT_TRUE(help_lists(rows.rows[i].trigger_name, rows.rows[i].description)) << rows.rows[i].trigger_name;
    // handle_keys returned with the help still open; F reaches it only in these passes.
    scripted::run_held_passes();
    EXPECT_FALSE(help_shown);
    EXPECT_FALSE(mode_holds()) << "closed once F was let go";
    EXPECT_EQ(count_tiles(3), 0) << "F closed the help and filled nothing";
}

}  // namespace
