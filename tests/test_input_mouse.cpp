/*
 * Plays pointer, button and shift gestures against the mouse stage of the frame loop and checks
 * the global editor state they leave: window positions, selection, view, tile in hand and map
 * cells. The fixture first puts those globals into a known state. A test then loads a script whose
 * steps fire after a given number of presented frames, runs handle_mouse, and lets run_held_passes
 * carry on while a button is held. Snapshots of the presented frames show what was visible in
 * between. The script has to be started before the stage runs, since the release that ends a hold
 * comes from it.
 */
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "view/frame_state.h"
#include "input/mouse.h"
#include "input/panel_drag.h"
#include "view/view_state.h"
#include "tests/named_rows.h"
#include "tests/scripted_frames.h"
#include "tests/test_support.h"
#include "tests/level_access.h"

using namespace scripted;

namespace {

constexpr int TILE_IN_HAND = 7;   // current_tile while a test paints
constexpr int MARKED_TILE = 33;   // tile of the cell a pick should take
// Written into the buffer at the probe pixel before a gesture. A frame that still shows it was
// presented without the buffer being drawn anew.
constexpr int PROBE_MARK = 0x1234;

// Allegro's button and key state is global, and some tests leave shift set, so this runs both
// before and after a test.
void release_all_input()
{
    mouse_b = 0;
    for (int k = 0; k < KEY_MAX; ++k)
        key[k] = 0;
}

class MouseInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_allegro_without_display();
        fresh_state();
    }

    void TearDown() override { release_all_input(); }

    // The start state with the pointer idle in the middle of the map; each case of a table begins here.
    static void fresh_state()
    {
        // The general resets come first, because the lines below override some of what they set.
        reset_editor();
        fresh_level();
        view_x = view_y = 0;
        zoom_mode = ZOOM_FAR;
        current_tile = TILE_IN_HAND;
        grid_flag = -1;
        // A known selection, so that a test can tell the three outcomes apart: sel_x1 at 1 is
        // untouched, at -1 cleared, and another value newly placed.
        sel_x1 = 1, sel_y1 = 1, sel_x2 = 5, sel_y2 = 5;
        release_all_input();
        mouse_x = 320, mouse_y = 300;
        // Wipes a PROBE_MARK that an earlier test may have left in the buffer.
        clear(buffer);
        start({});
    }

    // One mouse stage of the frame loop, the pointer and buttons set just before.
    static void pass(int x, int y, int buttons, std::vector<step> script = {})
    {
        // The pointer and buttons are set before the script starts, so they form the press itself;
        // whatever the script does comes in later frames.
        mouse_x = x, mouse_y = y, mouse_b = buttons;
        start(std::move(script));
        handle_mouse();
        run_held_passes();
        EXPECT_FALSE(cut_off());
    }

    static uint16_t cell(cell_pos c) { return map_tile(c.x, c.y); }
};

// What a left press on the panel ended up doing.
enum class outcome { painted, dragged, tile_up, tile_down, grid, fill };

// A press is given relative to the panel's corner, so the rows read as positions inside the
// window: dx 5, dy 30 is screen pixel (105, 130).
struct panel_press_case {
    const char *name;
    int dx, dy;  // pointer relative to the panel's corner
    int tile;    // current_tile at the press
    outcome expect;
};

// Away from the screen's edges, so that the panel's own left column and top row can be pressed
// without the map scrolling.
constexpr int PANEL_AT = 100;
constexpr int NUDGE_X = 6, NUDGE_Y = 4;  // pointer move while the button is held

NAMED_ROW_PRINTER(panel_press_case)

class PanelPress : public MouseInput, public ::testing::WithParamInterface<panel_press_case> {};

// Presses once, moves the pointer by the nudge after frame 1 and releases after frame 2. Only a
// drag may follow the nudge; a button press must leave the panel where it is.
TEST_P(PanelPress, HitsButtonsAtTheirBordersAndDragsElsewhere)
{
    const panel_press_case &c = GetParam();
    panel_x = panel_y = PANEL_AT;
    // Moved clear of the panel, which spans x 100 to 299 and y 100 to 199 here, so that the radar
    // cannot take a press meant for the panel or the map.
    radar_x = 400, radar_y = 300;
    current_tile = c.tile;
    const int x = PANEL_AT + c.dx, y = PANEL_AT + c.dy;
    // Worked out before the pass, while the view is as it was at the press.
    const cell_pos under = cell_at(x, y);
    pass(x, y, LEFT_BUTTON_ONLY,
         {move_after(1, x + NUDGE_X, y + NUDGE_Y), buttons_after(2, 0)});

    const bool dragged = c.expect == outcome::dragged;
    EXPECT_EQ(panel_x, PANEL_AT + (dragged ? NUDGE_X : 0));
    EXPECT_EQ(panel_y, PANEL_AT + (dragged ? NUDGE_Y : 0));
    // A press the panel takes is held until the release after frame 2. Painting finishes within
    // the one pass and presents nothing itself.
    EXPECT_EQ(frames_presented(), c.expect == outcome::painted ? 0 : 2);
    const int tile_step = c.expect == outcome::tile_up ? 1 : c.expect == outcome::tile_down ? -1 : 0;
    EXPECT_EQ(current_tile, c.tile + tile_step);
    EXPECT_EQ(grid_flag, c.expect == outcome::grid ? 0 : -1);
    // Painting clears the selection; a press that the panel takes leaves it alone.
    if (c.expect == outcome::painted) {
        EXPECT_EQ(cell(under), c.tile);
        EXPECT_EQ(sel_x1, -1);
    } else {
        EXPECT_EQ(sel_x1, 1);
    }
    if (c.expect == outcome::fill) {
        EXPECT_EQ(map_tile_at(0), c.tile);
        EXPECT_EQ(map_tile_at(MAP_CELLS - 1), c.tile);
    } else if (c.expect != outcome::painted) {
        // The fresh map is tile 0 throughout, so a full count shows that nothing was painted
        // beneath the panel, neither at the press nor after the nudge.
        EXPECT_EQ(count_tiles(0), MAP_CELLS);
    }
}

// The tile-up button covers dx 5 to 25 and dy 30 to 50 with its borders included, so 4 and 26 fall
// outside and drag. A button at its limit stops being one: at tile 51, or at 0 for tile-down, the
// same spot drags the panel. The fill rows hold tile 12, which differs from the map's 0, so a
// filled cell can be recognised.
INSTANTIATE_TEST_SUITE_P(Presses, PanelPress, ::testing::Values(
    panel_press_case{"window's left column belongs to the map", 0, 50, 10, outcome::painted},
    panel_press_case{"window's top row belongs to the map", 50, 0, 10, outcome::painted},
    panel_press_case{"just right of the window", 200, 50, 10, outcome::painted},
    panel_press_case{"window's right column", 199, 50, 10, outcome::dragged},
    panel_press_case{"window's bottom row", 50, 99, 10, outcome::dragged},
    panel_press_case{"tile-up top-left corner", 5, 30, 10, outcome::tile_up},
    panel_press_case{"tile-up bottom-right corner", 25, 50, 10, outcome::tile_up},
    panel_press_case{"left of tile-up", 4, 30, 10, outcome::dragged},
    panel_press_case{"right of tile-up", 26, 50, 10, outcome::dragged},
    panel_press_case{"tile-up at 50 reaches 51", 15, 40, 50, outcome::tile_up},
    panel_press_case{"tile-up at 51 drags", 15, 40, 51, outcome::dragged},
    panel_press_case{"tile-down top-left corner", 5, 65, 10, outcome::tile_down},
    panel_press_case{"tile-down bottom-right corner", 25, 85, 10, outcome::tile_down},
    panel_press_case{"tile-down at 0 drags", 15, 75, 0, outcome::dragged},
    panel_press_case{"grid top-left corner", 150, 10, 10, outcome::grid},
    panel_press_case{"grid bottom-right corner", 190, 30, 10, outcome::grid},
    panel_press_case{"fill top-left corner", 150, 70, 12, outcome::fill},
    panel_press_case{"fill bottom-right corner", 190, 90, 12, outcome::fill},
    panel_press_case{"tile preview is no button", 50, 45, 10, outcome::dragged}),
    row_name());

struct radar_press_case {
    const char *name;
    int x, y;
    bool grabs;
};

NAMED_ROW_PRINTER(radar_press_case)

class RadarPress : public MouseInput, public ::testing::WithParamInterface<radar_press_case> {};

// A press that misses the grab zone goes through to the map and paints the cell beneath, so the
// cell tells as much as the radar's position does. The zone is x 201 to 299 and y 181 to 198, one
// pixel inside the drawn bar.
TEST_P(RadarPress, GrabsOnlyInsideTheTitleBarsOutermostPixels)
{
    const radar_press_case &c = GetParam();
    radar_x = 200, radar_y = 200;
    const cell_pos under = cell_at(c.x, c.y);
    pass(c.x, c.y, LEFT_BUTTON_ONLY, {move_after(1, c.x + NUDGE_X, c.y + NUDGE_Y), buttons_after(2, 0)});
    EXPECT_EQ(radar_x, 200 + (c.grabs ? NUDGE_X : 0));
    EXPECT_EQ(radar_y, 200 + (c.grabs ? NUDGE_Y : 0));
    EXPECT_EQ(cell(under), c.grabs ? 0 : TILE_IN_HAND);
}

// Title bar drawn over x 200..300, y 180..199; the image starts at y 200.
INSTANTIATE_TEST_SUITE_P(Presses, RadarPress, ::testing::Values(
    radar_press_case{"inner top-left pixel", 201, 181, true},
    radar_press_case{"inner bottom-right pixel", 299, 198, true},
    radar_press_case{"left column", 200, 190, false},
    radar_press_case{"right column", 300, 190, false},
    radar_press_case{"top row", 250, 180, false},
    radar_press_case{"bottom row", 250, 199, false},
    radar_press_case{"image top row", 250, 200, false}),
    row_name());

struct drag_point {
    int pointer_x, pointer_y;
    int window_x, window_y;  // where the window must be after that move
};

// Holds pointers to the window's position globals, so one test body can drive either window. Their
// addresses also tell the test which window it has.
struct drag_case {
    const char *name;
    int32_t *x, *y;
    int start_x, start_y;
    int grab_x, grab_y;
    std::vector<drag_point> path;
};

NAMED_ROW_PRINTER(drag_case)

class WindowDrag : public MouseInput, public ::testing::WithParamInterface<drag_case> {};

// Drags along the row's path with one move per frame and checks the window in the frame after each
// move.
TEST_P(WindowDrag, StopsAtTheLimitsAndKeepsTheGrabOffset)
{
    const drag_case &c = GetParam();
    *c.x = c.start_x, *c.y = c.start_y;
    putpixel(buffer, PROBE_X, PROBE_Y, PROBE_MARK);
    std::vector<step> script;
    const int moves = int(c.path.size());
    for (int i = 0; i < moves; ++i)
        script.push_back(move_after(i + 1, c.path[i].pointer_x, c.path[i].pointer_y));
    // The release waits for one frame more than there are moves, so that the last move is still
    // shown in a frame.
    script.push_back(buttons_after(moves + 1, 0));
    pass(c.grab_x, c.grab_y, LEFT_BUTTON_ONLY, script);

    const std::vector<snapshot> &frames = snapshots();
    // An ASSERT, because the loop below indexes up to frames[moves].
    ASSERT_EQ(int(frames.size()), moves + 1);
    const bool panel = c.x == &panel_x;
    for (int i = 0; i < moves; ++i) {
        SCOPED_TRACE(i);
        // Move i fires after frame i + 1 has been presented, so its effect first shows in the
        // snapshot at index i + 1; frames[0] shows the window before any move.
        const snapshot &s = frames[i + 1];
        EXPECT_EQ(panel ? s.panel_x : s.radar_x, c.path[i].window_x);
        EXPECT_EQ(panel ? s.panel_y : s.radar_y, c.path[i].window_y);
        // Each drag pass composes the frame anew and the map does not scroll.
        EXPECT_NE(s.probe, PROBE_MARK);
        // Some paths touch the screen's edge, as at (639, 479), where a pointer without a held
        // window would scroll the map.
        EXPECT_EQ(s.view_x, 0);
        EXPECT_EQ(s.view_y, 0);
    }
}

// The panel grabbed at (250, 250) keeps an offset of 50, 50. Pointer (639, 479) asks for 589, 429
// and is held at 440, 380; back at (400, 350) the window is at 350, 300, so reaching the limit did
// not change the offset. The radar's offset is 50, -10, and its least y is 20, which leaves room
// for the title bar above the image.
INSTANTIATE_TEST_SUITE_P(Windows, WindowDrag, ::testing::Values(
    drag_case{"panel", &panel_x, &panel_y, 200, 200, 250, 250,
     {{639, 479, 440, 380}, {600, 450, 440, 380}, {400, 350, 350, 300},
          {0, 0, 0, 0}, {30, 20, 0, 0}, {300, 280, 250, 230}}},
    drag_case{"radar", &radar_x, &radar_y, 200, 200, 250, 190,
     {{639, 0, 535, 20}, {100, 5, 50, 20}, {300, 300, 250, 310},
          {10, 479, 0, 375}, {600, 470, 535, 375}, {300, 250, 250, 260}}}),
    row_name());

// One press serves both: the grid button acts first and is held until the release after frame 2,
// then the selection code places its first corner at the pointer.
TEST_F(MouseInput, ShiftPressOnThePanelRunsTheButtonThenPlacesOnlyTheFirstCorner)
{
    key[KEY_RSHIFT] = 1;
    const int grid_x = 160, grid_y = 20;  // panel at (0, 0)
    pass(grid_x, grid_y, LEFT_BUTTON_ONLY, {buttons_after(2, 0)});
    EXPECT_EQ(grid_flag, 0);
    EXPECT_EQ(frames_presented(), 2);
    // At far zoom a cell is 20 pixels, so (160, 20) is cell (8, 1). The button is already up by
    // then, so the second corner keeps its old 5, 5.
    EXPECT_EQ(sel_x1, grid_x / 20);
    EXPECT_EQ(sel_y1, grid_y / 20);
    EXPECT_EQ(sel_x2, 5);
    EXPECT_EQ(sel_y2, 5);
    EXPECT_EQ(count_tiles(0), MAP_CELLS);
}

enum class effect { none, painted, picked };

struct pass_case {
    const char *name;
    int x, y, buttons;
    int zoom;
    int view_x, view_y;
    int expect_view_x, expect_view_y;
    bool selection_cleared;
    effect expect;
};

NAMED_ROW_PRINTER(pass_case)

class MousePass : public MouseInput, public ::testing::WithParamInterface<pass_case> {};

// Runs a single pass with no script, so a row shows what one frame's mouse stage does by itself.
TEST_P(MousePass, ScrollsAtEdgesThenPaintsOrPicks)
{
    const pass_case &c = GetParam();
    zoom_mode = c.zoom;
    view_x = c.view_x, view_y = c.view_y;
    const int px = cell_px();
    // Uses the view wanted after the pass, because scrolling comes before painting. At near zoom,
    // pixel (0, 200) with the view moving from column 3 to 2 gives cell (2, 3 + 200 / 40) = (2,
    // 8).
    const cell_pos target = {c.expect_view_x + c.x / px, c.expect_view_y + c.y / px};
    // Below the view at the last rows the pointer's cell lies past the map.
    const bool target_in_map = cell_in_map(target);
    // The mark tells the effects apart: painting replaces 33 with 7, picking puts 33 in hand, and
    // otherwise both stay. In the near rows that end at view row 89, the cell is in row 89 + 479 /
    // 40 = 100, so these checks are skipped.
    if (target_in_map)
        put_tile(target.x, target.y, MARKED_TILE);
    pass(c.x, c.y, c.buttons);

    EXPECT_EQ(view_x, c.expect_view_x);
    EXPECT_EQ(view_y, c.expect_view_y);
    EXPECT_EQ(sel_x1, c.selection_cleared ? -1 : 1);
    EXPECT_EQ(frames_presented(), 0);
    if (target_in_map) {
        EXPECT_EQ(cell(target), c.expect == effect::painted ? TILE_IN_HAND : MARKED_TILE);
        EXPECT_EQ(current_tile, c.expect == effect::picked ? MARKED_TILE : TILE_IN_HAND);
    }
    EXPECT_EQ(panel_x, 0);
    EXPECT_EQ(panel_y, 0);
}

// mouse_b of each row.
const int none = 0, left = LEFT_BUTTON_ONLY, right = RIGHT_BUTTON_ONLY, both = 3;

// One pass scrolls by one cell per axis, up to row 79 at far zoom, and row 89 and column 84 at
// near zoom. The selection is cleared when the view moves or a cell is painted, not by a pick or
// by a scroll stopped at its bound. Both buttons together match neither single-button value, so
// they allow scrolling but no paint or pick.
INSTANTIATE_TEST_SUITE_P(Passes, MousePass, ::testing::Values(
    pass_case{"corner scrolls up and left at once", 0, 0, none, ZOOM_FAR, 5, 5, 4, 4, true, effect::none},
    pass_case{"bottom edge at the far row bound", 320, 479, none, ZOOM_FAR, 10, 79, 10, 79, false, effect::none},
    pass_case{"bottom edge below the near row bound", 320, 479, none, ZOOM_NEAR, 0, 88, 0, 89, true, effect::none},
    pass_case{"right edge below the near column bound", 639, 200, none, ZOOM_NEAR, 83, 0, 84, 0, true, effect::none},
    pass_case{"corner at both near bounds", 639, 479, none, ZOOM_NEAR, 84, 89, 84, 89, false, effect::none},
    pass_case{"top edge at row 0", 320, 0, none, ZOOM_FAR, 3, 0, 3, 0, false, effect::none},
    pass_case{"both buttons only scroll", 0, 200, both, ZOOM_FAR, 3, 3, 2, 3, true, effect::none},
    pass_case{"both buttons over the panel", 50, 50, both, ZOOM_FAR, 0, 0, 0, 0, false, effect::none},
    pass_case{"right press below the pick rows", 300, 441, right, ZOOM_FAR, 0, 0, 0, 0, false, effect::none},
    pass_case{"right press on the last pick row", 300, 440, right, ZOOM_FAR, 0, 0, 0, 0, false, effect::picked},
    pass_case{"right press over the panel picks beneath", 50, 50, right, ZOOM_FAR, 0, 0, 0, 0, false, effect::picked},
    pass_case{"left press on the radar image paints", 50, 150, left, ZOOM_FAR, 0, 0, 0, 0, true, effect::painted},
    pass_case{"left press at the left edge scrolls, then paints", 0, 200, left, ZOOM_NEAR, 3, 3, 2, 3, true,
              effect::painted}),
    row_name());

struct selection_case {
    const char *name;
    int zoom;
    int press_x, press_y;                // pointer pixel at the press
    std::vector<std::pair<int, int>> moves;  // pointer pixels, one per presented frame
    bool release_shift;                  // end by letting go of shift instead of the button
    int x1, y1, x2, y2;
};

NAMED_ROW_PRINTER(selection_case)

class ShiftDrag : public MouseInput, public ::testing::WithParamInterface<selection_case> {};

// The first corner only ever moves towards smaller cells, while the second follows the pointer, so
// the order of the moves matters and not just where they end.
TEST_P(ShiftDrag, SelectsFromTheSmallestCornerToTheLatestCell)
{
    const selection_case &c = GetParam();
    zoom_mode = c.zoom;
    key[KEY_LSHIFT] = 1;
    std::vector<step> script;
    const int moves = int(c.moves.size());
    for (int i = 0; i < moves; ++i)
        script.push_back(move_after(i + 1, c.moves[i].first, c.moves[i].second));
    // Either release comes one frame after the last move, so that the latest cell is taken into
    // the selection before the drag ends.
    script.push_back(c.release_shift ? key_after(moves + 1, KEY_LSHIFT, false) : buttons_after(moves + 1, 0));
    pass(c.press_x, c.press_y, LEFT_BUTTON_ONLY, script);

    EXPECT_EQ(frames_presented(), moves + 1);
    EXPECT_EQ(sel_x1, c.x1);
    EXPECT_EQ(sel_y1, c.y1);
    EXPECT_EQ(sel_x2, c.x2);
    EXPECT_EQ(sel_y2, c.y2);
}

// At far zoom the press at (110, 110) is cell (5, 5). Moving to (70, 70) pulls the first corner to
// (3, 3), and going on to (170, 150) sets the second to (8, 7) while the first stays. Moving only
// left to (70, 110) puts both corners on (3, 5). At near zoom a cell is 40 pixels, so (620, 460)
// is (15, 11).
INSTANTIATE_TEST_SUITE_P(Drags, ShiftDrag, ::testing::Values(
    selection_case{"right and down", ZOOM_FAR, 110, 110, {{170, 150}}, false, 5, 5, 8, 7},
    selection_case{"left of the press", ZOOM_FAR, 110, 110, {{70, 110}}, false, 3, 5, 3, 5},
    selection_case{"back past the press keeps the moved first corner", ZOOM_FAR, 110, 110, {{70, 70}, {170, 150}}, false,
         3, 3, 8, 7},
    selection_case{"shift let go ends it", ZOOM_FAR, 110, 110, {{130, 130}}, true, 5, 5, 6, 6},
    selection_case{"near zoom reaches the row below the view", ZOOM_NEAR, 130, 130, {{620, 460}}, false, 3, 3, 15, 11}),
    row_name());

TEST_F(MouseInput, HeldTileUpStepsOnceAndShowsTheOldPictureUntilRelease)
{
    // Long enough that a button which repeated while held would step the tile more than once.
    const int held_frames = 30;
    const int right_joins = LEFT_BUTTON_ONLY | RIGHT_BUTTON_ONLY;  // ends the wait as a release does
    putpixel(buffer, PROBE_X, PROBE_Y, PROBE_MARK);
    pass(15, 40, LEFT_BUTTON_ONLY, {buttons_after(held_frames, right_joins)});
    EXPECT_EQ(current_tile, TILE_IN_HAND + 1);
    EXPECT_EQ(frames_presented(), held_frames);
    // The new tile number is there from the first frame of the hold, although the picture
    // presented is still the one drawn before the press.
    for (const snapshot &s : snapshots()) {
        EXPECT_EQ(s.current_tile, TILE_IN_HAND + 1);
        EXPECT_EQ(s.probe, PROBE_MARK);  // the buffer is presented, not composed anew
        EXPECT_EQ(s.panel_x, 0);
    }
}

// Needs two passes, each with its own release, since a held button acts once: the flag goes from
// -1 to 0 and back to -1.
TEST_F(MouseInput, GridButtonPressedTwiceTogglesBack)
{
    pass(170, 20, LEFT_BUTTON_ONLY, {buttons_after(1, 0)});
    EXPECT_EQ(grid_flag, 0);
    pass(170, 20, LEFT_BUTTON_ONLY, {buttons_after(1, 0)});
    EXPECT_EQ(grid_flag, -1);
}

// Calls drag_radar directly, without the hit test that handle_mouse makes first. Pixel (200, 190)
// is the bar's left column, just outside the grab zone, so the move after frame 1 must not carry
// the radar along.
TEST_F(MouseInput, RadarCalledOffItsGrabZoneOnlyWaitsForRelease)
{
    radar_x = 200, radar_y = 200;
    putpixel(buffer, PROBE_X, PROBE_Y, PROBE_MARK);
    mouse_x = 200, mouse_y = 190, mouse_b = LEFT_BUTTON_ONLY;
    start({move_after(1, 260, 230), buttons_after(3, 0)});
    drag_radar();
    run_held_passes();
    EXPECT_FALSE(cut_off());
    EXPECT_EQ(frames_presented(), 3);
    EXPECT_EQ(radar_x, 200);
    EXPECT_EQ(radar_y, 200);
    // The mark is still there in the last frame, so the wait presented the old buffer instead of
    // composing a new one as a real drag does.
    EXPECT_EQ(snapshots().back().probe, PROBE_MARK);
}

}  // namespace
