// Where one user action's undo step ends, how a stroke lays a stamp or a
// random set, and the keys that act once per press: passes of the frame loop's input, with the button and keys set
// between passes as a user's hands would.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "input/edit_steps.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/panel_drag.h"
#include "input/tile_steps.h"
#include "map/edit_history.h"
#include "view/view_state.h"
#include "tests/scripted_frames.h"
#include "tests/test_support.h"
#include "tests/level_access.h"

using namespace scripted;

namespace {

constexpr int LEFT = LEFT_BUTTON_ONLY;
constexpr int CLS_X = 170, CLS_Y = 80;  // inside the panel's CLS button, panel at (0, 0)

// The input of one pass: the pointer, the buttons and the keys held.
struct held {
    int x, y, buttons;
    std::vector<int> keys;
    int passes = 1;                // the same input for this many passes
    std::vector<step> script = {};  // what the hands do while a mode holds the passes
};

void hold_only(const held &h)
{
    for (int k = 0; k < KEY_MAX; ++k)
        key[k] = 0;
    for (int k : h.keys)
        key[k] = 1;
    mouse_x = h.x, mouse_y = h.y, mouse_b = h.buttons;
}

// The input stages of one pass of the frame loop, in its order.
void frame_pass()
{
    settle_edit_step();
    handle_keys();
    run_held_passes();
    handle_mouse();
    run_held_passes();
}

class EditSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_allegro_without_display();
        reset_editor();
        fresh_level();
        view_x = view_y = 0;
        zoom_mode = ZOOM_FAR;
        current_tile = 7;
        sel_x1 = 1, sel_y1 = 1, sel_x2 = 5, sel_y2 = 5;
        start({});
        // A pass with nothing held, so nothing counts as held from an earlier test.
        hold_only({320, 300, 0, {}});
        frame_pass();
        put_all(0);
        reset_history();
    }
    void TearDown() override { hold_only({320, 300, 0, {}}); }

    void run(const std::vector<held> &passes)
    {
        for (const held &h : passes)
            for (int i = 0; i < h.passes; ++i) {
                hold_only(h);
                start(h.script);
                frame_pass();
                EXPECT_FALSE(cut_off());
            }
        hold_only({320, 300, 0, {}});
        frame_pass();
    }
};

struct steps_case {
    const char *name;
    std::vector<held> passes;
    int steps;  // undo steps recorded once all is let go
};

// Far zoom: the pointer at (20 i + 300, 300) is over map cell (15 + i, 15).
held stroke_at(int i) { return {300 + 20 * i, 300, LEFT, {}}; }

std::vector<held> stroke(int first, int cells)
{
    std::vector<held> passes;
    for (int i = first; i < first + cells; ++i)
        passes.push_back(stroke_at(i));
    return passes;
}

std::vector<held> joined(std::vector<std::vector<held>> parts)
{
    std::vector<held> all;
    for (auto &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

held idle(int passes = 1) { return {320, 300, 0, {}, passes}; }

TEST_F(EditSteps, EachUserActionIsOneStep)
{
    const held cls_click = {CLS_X, CLS_Y, LEFT, {}, 1, {buttons_after(3, 0)}};
    const std::vector<steps_case> cases = {
        {"a stroke over twelve passes", stroke(0, 12), 1},
        {"a stroke resting on one cell", {{stroke_at(0).x, 300, LEFT, {}, 20}}, 1},
        {"two strokes with a release between", joined({stroke(0, 5), {idle()}, stroke(5, 5)}), 2},
        {"F held for ten passes as A steps the tile", {{320, 300, 0, {KEY_F, KEY_A}, 10}}, 1},
        {"F let go and held again after a tile step",
         {{320, 300, 0, {KEY_F}, 3}, {320, 300, 0, {KEY_A}}, {320, 300, 0, {KEY_F}, 3}}, 2},
        // The button let go and F pressed between the same two passes.
        {"a stroke, then at once F", joined({stroke(0, 5), {{320, 300, 0, {KEY_F}, 3}}}), 2},
        {"F let go and a stroke begun at once with the next tile",
         {{320, 300, 0, {KEY_F}, 3}, {300, 300, LEFT, {KEY_A}}, stroke_at(1), stroke_at(2)}, 2},
        {"a stroke on cells that hold its tile", joined({stroke(0, 3), {idle()}, stroke(0, 3)}), 1},
        {"a stroke past the map's last row", {{320, 300, 0, {KEY_DOWN}, 79}, {300, 445, LEFT, {}, 3}}, 0},
        {"CLS clicked", {cls_click}, 1},
        {"CLS clicked twice with one tile", {cls_click, idle(), cls_click}, 1},
        {"B held for five passes", {{320, 300, 0, {KEY_B}, 5}}, 1},
        {"B pressed twice with one tile", {{320, 300, 0, {KEY_B}}, idle(), {320, 300, 0, {KEY_B}}}, 1},
        {"R held for five passes over the selection", {{320, 300, 0, {KEY_R}, 5}}, 1},
        {"R pressed twice with one tile", {{320, 300, 0, {KEY_R}}, idle(), {320, 300, 0, {KEY_R}}}, 1},
        {"Shift+B held for five passes", {{320, 300, 0, {KEY_LSHIFT, KEY_B}, 5}}, 1},
        {"a stroke with one long jump", {stroke_at(0), stroke_at(10)}, 1},
        {"B pressed over another tile each time",
         {{320, 300, 0, {KEY_B}}, {320, 300, 0, {KEY_A}}, {320, 300, 0, {KEY_B}}}, 2},
    };
    for (const steps_case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        run(c.passes);
        EXPECT_EQ(undo_steps(), c.steps);
        while (undo_step()) {
        }
        EXPECT_EQ(count_tiles(0), MAP_CELLS) << "undo gave back the start map";
    }
}

// ---------------------------------------------------------------- the stamp and the random set

struct pattern_stroke_case {
    const char *name;
    std::vector<held> passes;
    std::vector<int> row;  // tiles of map row 15 from column 15 on, after the stroke
};

// A stamp of tiles 1 2 3 in a row lays whole stamps along a stroke, edge
// to edge from its first cell, however the pointer went.
TEST_F(EditSteps, AStampStrokeLaysWholeStampsInOneStep)
{
    const std::vector<pattern_stroke_case> cases = {
        {"cell by cell to the right", stroke(0, 7), {1, 2, 3, 1, 2, 3, 1, 2, 3, 0}},
        {"in one jump", {stroke_at(0), stroke_at(6)}, {1, 2, 3, 1, 2, 3, 1, 2, 3, 0}},
        {"back from the right", {stroke_at(6), stroke_at(5), stroke_at(3), stroke_at(0)}, {1, 2, 3, 1, 2, 3, 1, 2, 3, 0}},
        {"from one cell on", {stroke_at(1), stroke_at(4)}, {0, 1, 2, 3, 1, 2, 3, 0}},
    };
    for (const pattern_stroke_case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        stamp s;
        s.width = 3, s.height = 1, s.cells = {1, 2, 3};
        ASSERT_TRUE(set_stamp(s));
        run(c.passes);
        for (size_t i = 0; i < c.row.size(); ++i)
            EXPECT_EQ(map_tile(15 + int(i), 15), c.row[i]) << "column " << 15 + i;
        EXPECT_EQ(undo_steps(), 1);
        end_brush_patterns();
    }
}

struct random_stroke_case {
    const char *name;
    std::vector<held> passes;
    int cells;  // the cells it paints, each one pick
};

// A cell of a random stroke takes one pick however long the pointer rests on it.
TEST_F(EditSteps, ARandomStrokePicksOnceACell)
{
    const std::vector<random_stroke_case> cases = {
        {"resting on one cell", {{stroke_at(0).x, 300, LEFT, {}, 20}}, 1},
        {"over five cells, two passes on each of the first two",
         joined({stroke(0, 1), stroke(0, 1), stroke(1, 1), stroke(1, 1), stroke(2, 3)}), 5},
    };
    for (const random_stroke_case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (int tile = 20; tile < 30; ++tile)
            toggle_random_tile(brush_random, tile, 1);
        random_state = 99;
        run(c.passes);
        uint64_t expected = 99;
        for (int i = 0; i < c.cells; ++i)
            next_random(expected);
        EXPECT_EQ(random_state, expected) << "one pick a cell";
        end_brush_patterns();
    }
}

// ---------------------------------------------------------------- once per press

struct press_case {
    const char *name;
    std::vector<int> keys;
    int passes;
    int undo_steps, redo_steps;  // after this row, rows running in turn
};

TEST_F(EditSteps, UndoAndRedoActOncePerPress)
{
    run(joined({stroke(0, 2), {idle()}, stroke(2, 2), {idle()}, stroke(4, 2)}));
    ASSERT_EQ(undo_steps(), 3);
    const std::vector<press_case> rows = {
        {"Ctrl+Z held undoes once", {KEY_LCONTROL, KEY_Z}, 6, 2, 1},
        {"Z let go with Ctrl still down", {KEY_LCONTROL}, 2, 2, 1},
        {"Z pressed again", {KEY_LCONTROL, KEY_Z}, 3, 1, 2},
        {"let go", {}, 1, 1, 2},
        {"right Ctrl+Z", {KEY_RCONTROL, KEY_Z}, 1, 0, 3},
        {"let go after it", {}, 1, 0, 3},
        {"Ctrl+Z with nothing to undo", {KEY_LCONTROL, KEY_Z}, 2, 0, 3},
        {"Ctrl+Y held redoes once", {KEY_LCONTROL, KEY_Y}, 5, 1, 2},
        {"let go again", {}, 1, 1, 2},
        {"Ctrl+Shift+Z redoes", {KEY_RCONTROL, KEY_LSHIFT, KEY_Z}, 4, 2, 1},
        {"let go once more", {}, 1, 2, 1},
        {"Shift+Z alone is the tile key", {KEY_RSHIFT, KEY_Z}, 1, 2, 1},
    };
    for (const press_case &r : rows) {
        SCOPED_TRACE(r.name);
        for (int i = 0; i < r.passes; ++i) {
            hold_only({320, 300, 0, r.keys});
            frame_pass();
        }
        EXPECT_EQ(undo_steps(), r.undo_steps);
        EXPECT_EQ(redo_steps(), r.redo_steps);
    }
    EXPECT_EQ(current_tile, 6) << "only Shift+Z stepped the tile";
}

TEST_F(EditSteps, BucketFillsAtThePointerOncePerPress)
{
    for (int y = 0; y < MAP_SIZE; ++y)
        put_tile(20, y, 3);  // a wall down column 20
    reset_history();
    hold_only({320, 300, 0, {KEY_B}});  // map cell (16, 15), left of the wall
    frame_pass();
    current_tile = 9;
    frame_pass();  // B still down: no second fill with the new tile
    EXPECT_EQ(map_tile(0, 0), 7);
    EXPECT_EQ(map_tile(19, 99), 7);
    EXPECT_EQ(map_tile(20, 50), 3);
    EXPECT_EQ(map_tile(21, 0), 0);
    EXPECT_EQ(count_tiles(7), 20 * MAP_SIZE);

    // Past the map's last row nothing is filled.
    view_y = max_view_y();
    hold_only({320, 470, 0, {}});
    frame_pass();
    hold_only({320, 470, 0, {KEY_B}});
    frame_pass();
    EXPECT_EQ(count_tiles(9), 0);
}

}  // namespace
