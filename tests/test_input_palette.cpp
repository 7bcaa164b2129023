// The tile palette's keys, clicks, drags for a stamp and Ctrl+clicks for
// a random set, and Page Down / Page Up outside it:
// T pressed into handle_keys, then the passes the palette's mode holds,
// with the hands scripted frame by frame.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "input/input_mode.h"
#include "input/keys.h"
#include "input/pointer.h"
#include "input/tile_steps.h"
#include "map/editor_state.h"
#include "view/frame_state.h"
#include "view/palette_pages.h"
#include "view/tile_image.h"
#include "view/terrain_page.h"
#include "view/tile_palette.h"
#include "view/tile_terrains.h"
#include "view/view_state.h"
#include "tests/named_rows.h"
#include "tests/scripted_frames.h"
#include "tests/test_support.h"
#include "tests/level_access.h"

using namespace scripted;

namespace {

// The last page is page 2, so a third Page Down from page 0 has nowhere to go, and tests may name
// tiles up to 2 * PALETTE_PAGE_TILES plus a few.
constexpr int MANY_TILES = 1000;  // three pages
// Expected wherever a script takes nothing. No script here clicks slot 7, so finding 7 at the end
// means the tile was left alone.
constexpr int START_TILE = 7;

// This clears the state the input code reads, but not what the key handling remembers of the pass
// before, which is why SetUp runs a pass straight after it.
void release_all_input()
{
    mouse_b = 0;
    for (int k = 0; k < KEY_MAX; ++k)
        key[k] = 0;
}

// The middle of slot index's tile on the screen.
std::pair<int, int> slot_middle(int index)
{
    // The index counts slots on the page in view and is not a tile number: slot 3 shows tile 3 on
    // the first page and PALETTE_PAGE_TILES + 3 on the second. Half a pitch is added each way to
    // get off the slot's corner.
    const slot_corner s = palette_slot(index);
    return {s.x + PALETTE_PITCH_PX / 2, s.y + PALETTE_PITCH_PX / 2};
}

// The brush, the palette's page and the tile set are globals that outlive a test, so SetUp gives
// each test a known start and TearDown puts back what the tests change. A test that alters another
// global of this kind has to restore it there as well.
class PaletteInput : public ::testing::Test {
protected:
    static DATAFILE *many_tiles;  // kept for the whole run, as the editor keeps its tile.dat
    // The set in place before the test, noted in SetUp and put back in TearDown.
    DATAFILE *usual_tiles = nullptr;

    void SetUp() override
    {
        // Comes first, because the key and mouse state and the bitmaps used below belong to the
        // library.
        start_allegro_without_display();
        if (!many_tiles)
            many_tiles = make_test_tiles(MANY_TILES);
        // Noted before the test can switch sets. A test runs on this set unless it calls use_tiles
        // itself.
        usual_tiles = tiles_data;
        reset_editor();
        fresh_level();
        current_tile = START_TILE;
        release_all_input();
        mouse_x = mouse_y = 0;
        // An empty script: the hands do nothing during the settling pass below.
        start({});
        handle_keys();  // a pass with nothing held, so no key counts as held from before
        run_held_passes();
    }
    void TearDown() override
    {
        release_all_input();
        // Goes through use_tiles rather than setting the pointer alone, so the prepared images go
        // back to the usual set along with the data.
        use_tiles(usual_tiles);
        // With 0 the set records no columns, and the palette lays tiles out by its own slots
        // again.
        tiles_sheet_columns = 0;
        palette_left = 0;
        use_terrains({}, {});
        brush_terrain = NO_TERRAIN;
        end_brush_patterns();
        palette_terrains = false;
        terrain_page = 0;
    }
    // The two steps belong together: with the pointer alone changed, the prepared images would
    // still be those of the previous set.
    static void use_tiles(DATAFILE *tiles)
    {
        tiles_data = tiles;
        prepare_tile_images(tiles);
    }
};
DATAFILE *PaletteInput::many_tiles = nullptr;

struct palette_case {
    const char *name;
    int tiles;                  // TEST_TILE_COUNT or MANY_TILES
    std::vector<step> script;   // after T went down before the first pass
    int want_tile;
    // With 40 columns, slot 26 + 5 is row 1, column 5, so tile 1 * 40 + 5 = 45, and 46 after one
    // Right. The window can move 40 - 26 = 14 columns, so sixteen presses of Right stop there and
    // slot 25 shows column 39. A page is 18 sheet rows, which makes slot 3 of the second page 18 *
    // 40 + 3. With 20 columns everything fits across, Right does nothing, and slot 26 + 5 is tile
    // 25.
    int sheet_columns = 0;      // the columns the set records, 0 for none
};

NAMED_ROW_PRINTER(palette_case)

class PaletteScript : public PaletteInput, public ::testing::WithParamInterface<palette_case> {};

// The pointer arrives a frame before the press, so the press falls on the slot. click_slot(8, 20)
// moves at 8, presses at 9 and lets go at 11; whatever follows the click in a script should start
// after that.
std::vector<step> click_slot(int frame, int index)
{
    const auto [x, y] = slot_middle(index);
    return {move_after(frame, x, y), buttons_after(frame + 1, LEFT_BUTTON_ONLY), buttons_after(frame + 3, 0)};
}

// Joins two scripts without shifting any frame: the numbers in b count from the script's start,
// not from the end of a. The result need not be in frame order; in "Escape held over a click" the
// release at 9 stands before the click's move at 4.
std::vector<step> operator+(std::vector<step> a, const std::vector<step> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The tests put T down by hand before the first pass, so a script has to let it go. Until then T
// counts as held from the opening press, and a second press could not be told from it.
const std::vector<step> T_UP = {key_after(1, KEY_T, false)};
// Down at frame and up two frames later: tap(3, KEY_ESC) presses at 3 and releases at 5.
std::vector<step> tap(int frame, int k) { return {key_after(frame, k, true), key_after(frame + 2, k, false)}; }
// count taps of k from frame on, three frames apart.
std::vector<step> taps(int frame, int k, int count)
{
    // Three frames apart leaves the key up for a frame between presses, so each one counts as new.
    // taps(5, KEY_LEFT, 2) is down at 5, up at 7, down at 8 and up at 10; sixteen taps from 2 end
    // at 49, hence the click at 50.
    std::vector<step> all;
    for (int i = 0; i < count; ++i)
        all = all + tap(frame + 3 * i, k);
    return all;
}
// The wheel turned with Shift held.
std::vector<step> shift_wheel(int frame, int notches)
{
    // Shift goes down a frame before the wheel turns and up a frame after, so the turn is seen
    // with Shift held.
    return {key_after(frame, KEY_LSHIFT, true), wheel_after(frame + 1, notches), key_after(frame + 2, KEY_LSHIFT, false)};
}

// Whatever happens in the palette, the map stays as it was and the mode
// ends only once Escape and the buttons are up, so neither the closing
// press nor any other reaches the map or ends the editor.
TEST_P(PaletteScript, TakesOnlyAClickedTile)
{
    const palette_case &c = GetParam();
    if (c.tiles == MANY_TILES)
        use_tiles(many_tiles);
    // Set before T is handled, since the palette chooses its page and left column as it opens.
    tiles_sheet_columns = c.sheet_columns;
    mouse_x = mouse_y = 0;
    key[KEY_T] = 1;
    // The script has to be in place before handle_keys, because that pass opens the palette and
    // the passes after it play the script.
    start(c.script);
    handle_keys();
    run_held_passes();
    EXPECT_FALSE(cut_off());
    EXPECT_EQ(current_tile, c.want_tile);
    EXPECT_FALSE(palette_shown);
    EXPECT_EQ(key[KEY_ESC], 0) << "the palette ended while Escape was down";
    EXPECT_EQ(mouse_b, 0) << "the palette ended while a button was down";
    // The level starts with 0 in every cell, so a single painted, filled or pasted cell would show
    // here. The row that taps F, V and B depends on this check.
    EXPECT_TRUE(all_tiles([](uint16_t v) { return v == 0; }));
}

// Slot TEST_TILE_COUNT is the first one past the last tile, hence a click beside the tiles. In
// "Escape held over a click" Escape is down from 2 to 9 and the whole click, 5 to 7, falls inside,
// so it must take nothing. In "the wheel away turns back" two notches reach page 2 and one back
// gives page 1, so slot 3 is PALETTE_PAGE_TILES + 3.
INSTANTIATE_TEST_SUITE_P(Palette, PaletteScript, ::testing::Values(
    palette_case{"Escape closes with no change", TEST_TILE_COUNT, T_UP + tap(3, KEY_ESC), START_TILE},
    palette_case{"a second T closes with no change", TEST_TILE_COUNT, T_UP + tap(3, KEY_T), START_TILE},
    palette_case{"a T held from the opening press does not close", TEST_TILE_COUNT,
                 std::vector<step>{key_after(6, KEY_T, false)} + click_slot(8, 20), 20},
    palette_case{"a click takes the tile", TEST_TILE_COUNT, T_UP + click_slot(2, 51), 51},
    palette_case{"a click beside the tiles is nothing", TEST_TILE_COUNT,
                 T_UP + click_slot(2, TEST_TILE_COUNT) + tap(8, KEY_ESC), START_TILE},
    palette_case{"map keys and a right click are nothing", TEST_TILE_COUNT,
                 T_UP + tap(2, KEY_F) + tap(2, KEY_V) + tap(2, KEY_B) +
                     std::vector<step>{buttons_after(5, RIGHT_BUTTON_ONLY), buttons_after(7, 0)} + tap(9, KEY_ESC),
                 START_TILE},
    palette_case{"Escape held over a click", TEST_TILE_COUNT,
                 T_UP + std::vector<step>{key_after(2, KEY_ESC, true), key_after(9, KEY_ESC, false)} + click_slot(4, 3),
                 START_TILE},
    palette_case{"Page Down turns a page", MANY_TILES, T_UP + tap(2, KEY_PGDN) + click_slot(5, 3),
                 PALETTE_PAGE_TILES + 3},
    palette_case{"Page Down stops at the last page", MANY_TILES,
                 T_UP + tap(2, KEY_PGDN) + tap(5, KEY_PGDN) + tap(8, KEY_PGDN) + click_slot(11, 0),
                 2 * PALETTE_PAGE_TILES},
    palette_case{"Page Down held turns one page", MANY_TILES,
                 T_UP + std::vector<step>{key_after(2, KEY_PGDN, true), key_after(9, KEY_PGDN, false)} +
                     click_slot(10, 1),
                 PALETTE_PAGE_TILES + 1},
    palette_case{"Page Up stops at the first page", MANY_TILES, T_UP + tap(2, KEY_PGUP) + click_slot(5, 4), 4},
    palette_case{"the wheel towards the user turns a page on", MANY_TILES,
                 T_UP + std::vector<step>{wheel_after(2, -1)} + click_slot(4, 3), PALETTE_PAGE_TILES + 3},
    palette_case{"the wheel away turns back", MANY_TILES,
                 T_UP + std::vector<step>{wheel_after(2, -2), wheel_after(4, 1)} + click_slot(6, 3),
                 PALETTE_PAGE_TILES + 3}),
    row_name());

// A set that records its sheet's columns (1000 tiles in 40 or 20 columns):
// the palette's row r, column c is the sheet's, and the window goes across
// a sheet wider than its 26 slots.
INSTANTIATE_TEST_SUITE_P(Sheet, PaletteScript, ::testing::Values(
    palette_case{"a click takes the sheet's tile at row 1 column 5", MANY_TILES, T_UP + click_slot(2, 26 + 5), 45, 40},
    palette_case{"Right moves a column across", MANY_TILES, T_UP + tap(2, KEY_RIGHT) + click_slot(5, 26 + 5), 46, 40},
    palette_case{"Right stops at the sheet's last column", MANY_TILES,
                 T_UP + taps(2, KEY_RIGHT, 16) + click_slot(50, 25), 39, 40},
    palette_case{"Left stops at its first column", MANY_TILES,
                 T_UP + tap(2, KEY_RIGHT) + taps(5, KEY_LEFT, 2) + click_slot(11, 0), 0, 40},
    palette_case{"Shift and the wheel towards the user go right", MANY_TILES,
                 T_UP + shift_wheel(2, -3) + shift_wheel(6, 1) + click_slot(10, 0), 2, 40},
    palette_case{"Page Down turns 18 of the sheet's rows", MANY_TILES, T_UP + tap(2, KEY_PGDN) + click_slot(5, 3),
                 18 * 40 + 3, 40},
    palette_case{"a sheet no wider than the slots: Right is nothing", MANY_TILES,
                 T_UP + tap(2, KEY_RIGHT) + click_slot(5, 26 + 5), 25, 20},
    palette_case{"a sheet no wider than the slots: Shift and the wheel turn a page", MANY_TILES,
                 T_UP + shift_wheel(2, -1) + click_slot(6, 3), 18 * 20 + 3, 20},
    palette_case{"no record: Shift and the wheel turn a page", MANY_TILES,
                 T_UP + shift_wheel(2, -1) + click_slot(6, 3), PALETTE_PAGE_TILES + 3}),
    row_name());

TEST_F(PaletteInput, OpensOnThePageOfTheCurrentTile)
{
    use_tiles(many_tiles);
    // The sixth tile of the last page, so opening on page 0 by default would be noticed.
    current_tile = 2 * PALETTE_PAGE_TILES + 5;
    key[KEY_T] = 1;
    start({key_after(1, KEY_T, false), key_after(3, KEY_ESC, true), key_after(4, KEY_ESC, false)});
    handle_keys();
    // Checked between handle_keys and run_held_passes, while the palette is still open: the first
    // call opens it and the second plays the script through to the Escape that closes it.
    ASSERT_TRUE(palette_shown);
    EXPECT_EQ(palette_page, 2);
    run_held_passes();
    EXPECT_EQ(current_tile, 2 * PALETTE_PAGE_TILES + 5);
}

// On a sheet wider than the slots the window also goes across as far as shows the current tile.
TEST_F(PaletteInput, OpensWhereTheSheetHasTheCurrentTile)
{
    use_tiles(many_tiles);
    tiles_sheet_columns = 40;
    current_tile = 20 * 40 + 30;  // row 20, column 30
    key[KEY_T] = 1;
    start({key_after(1, KEY_T, false), key_after(3, KEY_ESC, true), key_after(4, KEY_ESC, false)});
    handle_keys();
    ASSERT_TRUE(palette_shown);
    // A page is 18 sheet rows, so row 20 lies on page 1, which starts at row 18.
    EXPECT_EQ(palette_page, 1);
    // The window moves no further than it must: 26 slots starting at column 5 end at column 30.
    EXPECT_EQ(palette_left, 5) << "column 30 in the last slot column";
    run_held_passes();
}

// --- the page of terrains ---

constexpr int TERRAINS = TERRAINS_A_PAGE + 4;  // two pages
// Here k counts from 1, while brush_terrain counts the listed terrains from 0. Listed terrain 2 is
// therefore k = 3, with whole tile 13.
constexpr int WHOLE_TILE_BASE = 10;            // terrain k's whole tile is WHOLE_TILE_BASE + k

// A corner set of TERRAINS - 2 terrains and one of 2, each terrain with a tile of its own all over.
std::vector<wang_set> test_terrains()
{
    std::vector<wang_set> sets(2);
    sets[0].name = "first", sets[1].name = "second";
    for (int k = 1; k <= TERRAINS; ++k) {
        // The last two terrains go to the second set, so the list's second page holds two of the
        // first set's and then these two. Row 3 of that page is the second set's last terrain.
        wang_set &set = sets[k <= TERRAINS - 2 ? 0 : 1];
        set.colours.push_back({"t" + std::to_string(k), "#000000", NO_TILE, 1});
        // Taken after the push, so a set's first colour is number 1, and numbering starts again in
        // the second set. The cast needs a set to stay below 256 colours.
        const uint8_t c = uint8_t(set.colours.size());
        set.tiles.push_back({WHOLE_TILE_BASE + k, {c, c, c, c, c, c, c, c}});
    }
    return sets;
}

// The middle of the row that lists the page's n-th terrain.
std::vector<step> click_terrain(int frame, int row)
{
    // The row counts from 0 on the page in view. It may lie past the list's end, as row 10 does on
    // the second page of four, to test a click on nothing. The timing is that of click_slot.
    const slot_corner s = terrain_slot(row);
    const int x = s.x + PALETTE_PITCH_PX * 3, y = s.y + PALETTE_PITCH_PX / 2;
    return {move_after(frame, x, y), buttons_after(frame + 1, LEFT_BUTTON_ONLY), buttons_after(frame + 3, 0)};
}

struct terrain_case {
    const char *name;
    std::vector<step> script;  // after T went down before the first pass
    // Counted from 0 through both sets and both pages, so row 3 of the second page is
    // TERRAINS_A_PAGE + 3.
    int want_terrain;          // the listed terrain in hand, NO_TERRAIN for the tile
    // Taking a terrain also makes its whole tile the current one, so rows that take a terrain
    // expect a changed tile too.
    int want_tile;
};
NAMED_ROW_PRINTER(terrain_case)

class TerrainScript : public PaletteInput, public ::testing::WithParamInterface<terrain_case> {};

TEST_P(TerrainScript, TakesOnlyAClickedTerrain)
{
    // The list is put in place before the palette opens; TearDown empties it, which
    // WithoutTerrainsTheirPageTakesNoClick depends on.
    use_terrains(test_terrains(), {});
    key[KEY_T] = 1;
    start(GetParam().script);
    handle_keys();
    run_held_passes();
    EXPECT_FALSE(cut_off());
    EXPECT_FALSE(palette_shown);
    EXPECT_EQ(brush_terrain, GetParam().want_terrain);
    EXPECT_EQ(current_tile, GetParam().want_tile);
    EXPECT_TRUE(all_tiles([](uint16_t v) { return v == 0; }));
}

// W switches between tiles and terrains, so two taps of it lead back to the tiles and slot 20
// gives tile 20. Three presses of Page Down on two pages stop at the second, where row 0 is
// terrain TERRAINS_A_PAGE and its tile is one further on, as k counts from 1.
INSTANTIATE_TEST_SUITE_P(Palette, TerrainScript, ::testing::Values(
    terrain_case{"W and a click take the terrain and its whole tile", T_UP + tap(2, KEY_W) + click_terrain(5, 2), 2,
                 WHOLE_TILE_BASE + 3},
    terrain_case{"W again and a click take the tile", T_UP + taps(2, KEY_W, 2) + click_slot(8, 20), NO_TERRAIN, 20},
    terrain_case{"Page Down turns the terrains' page, the second set's", T_UP + tap(2, KEY_W) + tap(5, KEY_PGDN) +
                     click_terrain(8, 3), TERRAINS_A_PAGE + 3, WHOLE_TILE_BASE + TERRAINS_A_PAGE + 4},
    terrain_case{"Page Down stops at the terrains' last page", T_UP + tap(2, KEY_W) + taps(5, KEY_PGDN, 3) +
                     click_terrain(15, 0), TERRAINS_A_PAGE, WHOLE_TILE_BASE + TERRAINS_A_PAGE + 1},
    terrain_case{"the wheel turns the terrains' page", T_UP + tap(2, KEY_W) +
                     std::vector<step>{wheel_after(5, -1)} + click_terrain(7, 1), TERRAINS_A_PAGE + 1,
                 WHOLE_TILE_BASE + TERRAINS_A_PAGE + 2},
    terrain_case{"a click past the list is nothing", T_UP + tap(2, KEY_W) + tap(5, KEY_PGDN) + click_terrain(8, 10) +
                     tap(14, KEY_ESC), NO_TERRAIN, START_TILE},
    terrain_case{"Escape closes the terrains with no change", T_UP + tap(2, KEY_W) + tap(5, KEY_ESC), NO_TERRAIN,
                 START_TILE}),
    row_name());

TEST_F(PaletteInput, WithoutTerrainsTheirPageTakesNoClick)
{
    key[KEY_T] = 1;
    // The click falls on row 0, where a terrain would be if there were any. As it takes nothing,
    // the palette stays open and the script needs Escape to end it.
    start(T_UP + tap(2, KEY_W) + click_terrain(5, 0) + tap(10, KEY_ESC));
    handle_keys();
    run_held_passes();
    EXPECT_EQ(brush_terrain, NO_TERRAIN);
    EXPECT_EQ(current_tile, START_TILE);
}

TEST_F(PaletteInput, OpensOnTheTerrainsWhileOneIsTheBrushAndATileEndsIt)
{
    use_terrains(test_terrains(), {});
    // The third row of the second page, so the palette has to choose both the terrains and their
    // page 1 as it opens.
    brush_terrain = TERRAINS_A_PAGE + 2;
    key[KEY_T] = 1;
    start({key_after(1, KEY_T, false), key_after(3, KEY_ESC, true), key_after(4, KEY_ESC, false)});
    handle_keys();
    ASSERT_TRUE(palette_shown);
    EXPECT_TRUE(palette_terrains);
    EXPECT_EQ(terrain_page, 1);
    run_held_passes();
    EXPECT_EQ(brush_terrain, TERRAINS_A_PAGE + 2);
    // The script has let go of T and Escape and the palette is closed, so this pass sees a fresh
    // Page Down outside it.
    key[KEY_PGDN] = 1;
    handle_keys();
    EXPECT_EQ(brush_terrain, NO_TERRAIN) << "a tile stepped to is the brush again";
}

// ---- Stamps and random sets from the palette, laid out 26 to a row

// Pressed on one slot, moved to another, let go.
std::vector<step> drag_slots(int frame, int from, int to)
{
    // The slots may come in either order. drag_slots(3, 4, 32) is over slot 4 at 3, presses at 4,
    // moves to slot 32 at 6 and lets go at 8.
    const auto [x0, y0] = slot_middle(from);
    const auto [x1, y1] = slot_middle(to);
    return {move_after(frame, x0, y0), buttons_after(frame + 1, LEFT_BUTTON_ONLY), move_after(frame + 3, x1, y1),
            buttons_after(frame + 5, 0)};
}

std::vector<step> ctrl_clicks(int frame, const std::vector<int> &slots)
{
    std::vector<step> all = {key_after(frame, KEY_LCONTROL, true)};
    // Clicks start five frames apart and last three, so the button is up before the pointer moves
    // on. From frame 3 with four slots they start at 4, 9, 14 and 19, and Ctrl goes up at 24,
    // after the last release at 22.
    for (size_t i = 0; i < slots.size(); ++i)
        all = all + click_slot(frame + 1 + 5 * int(i), slots[i]);
    return all + std::vector<step>{key_after(frame + 1 + 5 * int(slots.size()), KEY_LCONTROL, false)};
}

struct pattern_case {
    const char *name;
    // A function rather than a value, because it has to run in the test's body, after SetUp has
    // reset the editor.
    void (*before)();           // the brush before T
    std::vector<step> script;   // after T went down before the first pass
    int want_tile;
    int stamp_width, stamp_height;  // 0 x 0 for no stamp
    // Compared in order, and empty when no set should be left. Clicking 10, 11, 12 and then 11
    // again leaves 10, 12.
    std::vector<int> random;        // the random set's tiles
    int want_terrain = NO_TERRAIN;
};
NAMED_ROW_PRINTER(pattern_case)

class PalettePatterns : public PaletteInput, public ::testing::WithParamInterface<pattern_case> {};

TEST_P(PalettePatterns, MakeTheBrushAsTheHandsDid)
{
    const pattern_case &c = GetParam();
    use_terrains(test_terrains(), {});
    // Runs after the terrains are listed, as terrain_before puts one of them in hand, and before
    // T, so the palette opens with that brush.
    c.before();
    key[KEY_T] = 1;
    start(c.script);
    handle_keys();
    run_held_passes();
    EXPECT_FALSE(cut_off());
    EXPECT_FALSE(palette_shown);
    // After a drag this is the rectangle's top left tile, whichever corner the drag began at.
    // After Ctrl+clicks it is the last tile added: taking 11 out again leaves 12.
    EXPECT_EQ(current_tile, c.want_tile);
    EXPECT_EQ(brush_stamp.width, c.stamp_width);
    EXPECT_EQ(brush_stamp.height, c.stamp_height);
    EXPECT_EQ(brush_random.tiles, c.random);
    EXPECT_EQ(brush_terrain, c.want_terrain);
}

void no_brush_before() {}
// Gives the rows a stamp to lose: a size of 0 x 0 afterwards then shows that the click or the
// random set ended it.
void stamp_before() { set_stamp(stamp_of_sheet(PALETTE_COLS, TEST_TILE_COUNT, 0, 0, 1, 1)); }
// With a terrain in hand the palette opens on the terrains, which is why the row using this taps W
// before it drags over tile slots.
void terrain_before() { brush_terrain = 2; }

// From slot 4 to slot PALETTE_COLS + 6 is row 0, column 4 to row 1, column 6, which makes 3
// columns by 2 rows with tile 4 at the top left. A drag that ends where it began counts as a
// click, even though it passed over slot 5.
INSTANTIATE_TEST_SUITE_P(Palette, PalettePatterns, ::testing::Values(
    pattern_case{"a drag across three columns and two rows takes a stamp", no_brush_before,
                 T_UP + drag_slots(3, 4, PALETTE_COLS + 6), 4, 3, 2, {}},
    pattern_case{"a drag up and left takes the same rectangle", no_brush_before,
                 T_UP + drag_slots(3, PALETTE_COLS + 6, 4), 4, 3, 2, {}},
    pattern_case{"a drag back onto its first slot takes the tile", no_brush_before,
                 T_UP + std::vector<step>{move_after(3, slot_middle(4).first, slot_middle(4).second),
                                          buttons_after(4, LEFT_BUTTON_ONLY),
                                          move_after(6, slot_middle(5).first, slot_middle(5).second),
                                          move_after(8, slot_middle(4).first, slot_middle(4).second),
                                          buttons_after(10, 0)},
                 4, 0, 0, {}},
    pattern_case{"a click on one tile ends a stamp", stamp_before, T_UP + click_slot(3, 9), 9, 0, 0, {}},
    pattern_case{"a stamp ends the terrain brush", terrain_before, T_UP + tap(2, KEY_W) + drag_slots(5, 0, 1), 0, 2, 1,
                 {}},
    pattern_case{"Ctrl+clicks gather tiles, a second takes one out", no_brush_before,
                 T_UP + ctrl_clicks(3, {10, 11, 12, 11}) + tap(30, KEY_ESC), 12, 0, 0, {10, 12}},
    pattern_case{"a plain click after them ends the set", no_brush_before,
                 T_UP + ctrl_clicks(3, {10, 11}) + click_slot(20, 15), 15, 0, 0, {}},
    pattern_case{"a random set ends a stamp", stamp_before, T_UP + ctrl_clicks(3, {20}) + tap(12, KEY_T), 20, 0, 0,
                 {20}}),
    row_name());

struct step_case {
    const char *name;
    int tiles;  // TEST_TILE_COUNT or MANY_TILES
    // May lie past the set, as 300 does with TEST_TILE_COUNT tiles.
    int start_tile;
    int key;
    int passes;  // with the key held throughout
    int want_tile;
};

NAMED_ROW_PRINTER(step_case)

class PageKeys : public PaletteInput, public ::testing::WithParamInterface<step_case> {};

TEST_P(PageKeys, StepOncePerPressWithinTheSet)
{
    const step_case &c = GetParam();
    if (c.tiles == MANY_TILES)
        use_tiles(many_tiles);
    current_tile = c.start_tile;
    key[c.key] = 1;
    // The key stays down through all the passes with no release between, so a second step would
    // mean that a held key repeats.
    for (int i = 0; i < c.passes; ++i)
        handle_keys();
    // Stepping a tile happens within the pass and must leave no mode, such as the palette's,
    // holding the ones that follow.
    EXPECT_FALSE(mode_holds());
    EXPECT_EQ(current_tile, c.want_tile);
}

// From 300, past the small set, Page Up gives the set's last tile and not 299, while Page Down
// leaves 300 as it is. At the two ends, 0 and TEST_TILE_COUNT - 1, the step does not wrap round.
INSTANTIATE_TEST_SUITE_P(Palette, PageKeys, ::testing::Values(
    step_case{"Page Down steps past 51", MANY_TILES, 51, KEY_PGDN, 1, 52},
    step_case{"Page Down held steps once", MANY_TILES, 10, KEY_PGDN, 5, 11},
    step_case{"Page Down at the last tile", TEST_TILE_COUNT, TEST_TILE_COUNT - 1, KEY_PGDN, 1, TEST_TILE_COUNT - 1},
    step_case{"Page Up held steps once", MANY_TILES, 600, KEY_PGUP, 5, 599},
    step_case{"Page Up at 0", TEST_TILE_COUNT, 0, KEY_PGUP, 1, 0},
    step_case{"Page Up from past the set goes to the last tile", TEST_TILE_COUNT, 300, KEY_PGUP, 1,
              TEST_TILE_COUNT - 1},
    step_case{"Page Down from past the set stays", TEST_TILE_COUNT, 300, KEY_PGDN, 1, 300}),
    row_name());

}  // namespace
