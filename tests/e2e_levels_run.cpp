// Every level in one run, on the real editor: the chooser of levels and
// the new level's form, a level left with unsaved changes and opened
// again, the run killed with two levels' work in it, the window's title,
// the help and the cell line. Cells are read back through the radar, whose
// pixels are a 100 x 100 level's tile numbers.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "map/level.h"
#include "map/level_file.h"
#include "tests/e2e_harness.h"
#include "tests/named_rows.h"
#include "tests/tileset_import.h"

using namespace std::chrono_literals;

namespace {

constexpr int RADAR_X = 0, RADAR_Y = 120;  // the radar's image at start-up
constexpr int SIDE = 100;
constexpr int CELL_PX = 20;                // the far zoom, the zoom at start-up
constexpr int REST_X = 320, REST_Y = 240;  // on the map, clear of the windows
constexpr auto PAST_THE_JOURNAL = 1200ms;  // a step this old is on the disk
constexpr auto PAST_THE_NOTICE = 1800ms;   // the save's notice holds the editor this long
constexpr int CHOOSER_TOP = 18, CHOOSER_ROW_PX = 52;  // the chooser's first row and row pitch
constexpr int FORM_REFUSAL_X = 128, FORM_REFUSAL_Y = 260;  // the form's refusal line
constexpr uint16_t REFUSAL_COLOUR = 0xfbe0;
constexpr int CELL_LINE_Y = 441;
constexpr int OFFER_LINE_Y = 441;

struct cell {
    int x, y;
};
// Three different cells, so that a cell found painted tells which step it came from. All three lie
// clear of the map cells that the radar's image covers at the far zoom.
constexpr cell FIRST_CELL = {20, 15}, SECOND_CELL = {25, 10}, THIRD_CELL = {5, 12};

// The bytes of a level file of one layer with every cell holding the same tile. The default is
// tile 0, so a cell painted with tile 1 stands out from the rest.
std::vector<uint8_t> level_bytes(int w, int h, int tile = 0)
{
    return encode_level_file(make_level(w, h, 1, tile_cell(tile)));
}

// The radar's cells come column by column: cell (20, 15) is at 20 * 100 + 15 = 2015. The index
// holds only for levels SIDE cells high, and only while the radar is at its start-up place.
uint16_t radar_cell(const e2e::screen_image &s, cell c) { return s.radar_cells(RADAR_X, RADAR_Y)[c.x * SIDE + c.y]; }

// The titles of the top-level windows, each read with xprop as a user would.
std::vector<std::string> window_titles()
{
    // Two passes: xwininfo lists the windows' ids, then xprop is asked for each one's name. A
    // command that can't be started adds nothing, so the list may come back empty.
    std::vector<std::string> titles;
    const std::string display = " -display " + e2e::private_display();
    FILE *tree = popen(("xwininfo -root -children" + display + " 2>/dev/null").c_str(), "r");
    char line[512];
    std::vector<std::string> ids;
    while (tree && fgets(line, sizeof line, tree)) {
        // Only the lines of child windows begin with an id; the heading lines fail the scan and
        // are passed over.
        unsigned long id = 0;
        if (std::sscanf(line, " 0x%lx", &id) == 1)
            ids.push_back(line + std::string(line).find("0x"));
    }
    if (tree)
        pclose(tree);
    for (std::string &id : ids) {
        // The stored text runs from "0x" to the end of xwininfo's line, so it is cut at the first
        // space before it goes into a command.
        id = id.substr(0, id.find(' '));
        FILE *prop = popen(("xprop" + display + " -id " + id + " WM_NAME 2>/dev/null").c_str(), "r");
        while (prop && fgets(line, sizeof line, prop)) {
            const std::string text = line;
            // The first and the last quote mark bound the title, so one with quotes inside stays
            // whole. A window without a name gives a line with no quotes and is left out.
            const size_t open = text.find('"'), close = text.rfind('"');
            if (text.rfind("WM_NAME", 0) == 0 && open != std::string::npos && close > open)
                titles.push_back(text.substr(open + 1, close - open - 1));
        }
        if (prop)
            pclose(prop);
    }
    return titles;
}

::testing::AssertionResult title_reads(const std::string &want)
{
    // Asks up to 50 times with 100 ms between, so it waits at least 5 s before failing. The match
    // is exact, which lets the star of unsaved changes tell two titles apart. It succeeds at the
    // first match, so to prove that a title does not change, let the editor settle first.
    std::vector<std::string> seen;
    for (int tries = 0; tries < 50; ++tries) {
        seen = window_titles();
        for (const std::string &t : seen)
            if (t == want)
                return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(100ms);
    }
    std::string all;
    for (const std::string &t : seen)
        all += " \"" + t + "\"";
    return ::testing::AssertionFailure() << "no window is titled \"" << want << "\"; the titles:" << all;
}

// Gives each test a new folder of its own. The editors a test starts one after another share it,
// so a later run finds the levels and the kept work that an earlier one left on the disk. The runs
// are locals of the test's body and are gone before TearDown removes the folder.
class LevelsRun : public ::testing::Test {
protected:
    std::string folder;

    void SetUp() override
    {
        // An array, not a pointer to a literal, since mkdtemp writes the chosen name over the X's.
        char pattern[] = "/tmp/tessarn-levels-run-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A run on the shared folder, the given files placed first.
    std::unique_ptr<e2e::editor_run> start(const std::string &level, char answer = ' ',
                                           std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {})
    {
        e2e::run_options o;
        o.folder = folder;
        o.files = std::move(files);
        o.args = {level};
        auto run = std::make_unique<e2e::editor_run>(o);
        // EXPECT, because ASSERT can't be used in a function that returns a value. A failed start
        // is reported and the test goes on with the run it gets. The answer is handed on to the
        // start: with 'r' a level's kept work is taken up at once.
        EXPECT_TRUE(run->start_to_first_frame(answer)) << run->console();
        return run;
    }

    level file_level(const std::string &name) const
    {
        // Read from the disk, not from the running editor, so it shows what was really written. A
        // failed read is reported, and the level is returned all the same.
        level lv;
        EXPECT_EQ(read_level_file((folder + "/" + name).c_str(), lv), map_read_result::ok) << name;
        return lv;
    }
};

void chord(e2e::editor_run &run, KeySym with, KeySym key)
{
    // The modifier goes down before the key and comes up after it, so the editor sees the key with
    // the modifier held.
    run.key_down(with);
    run.tap(key);
    run.key_up(with);
}

void paint(e2e::editor_run &run, cell c)
{
    // Clicks the middle of the cell: (20, 15) is the pixel (410, 310). This is right only at the
    // far zoom with the view at the level's origin. It paints the tile chosen at that moment, so a
    // test picks one first, with A for tile 1.
    run.click(c.x * CELL_PX + CELL_PX / 2, c.y * CELL_PX + CELL_PX / 2);
    run.move(REST_X, REST_Y);
}

::testing::AssertionResult cell_shows(e2e::editor_run &run, cell c, uint16_t tile)
{
    // Holds the last screen looked at, for the picture and for the value in the message. The value
    // is the radar's raw pixel: a tile number, or a colour after M. Like title_reads, it succeeds
    // at the first match.
    e2e::screen_image last;
    if (run.wait_screen([&](const e2e::screen_image &s) { return radar_cell(s, c) == tile; }, 5s, &last))
        return ::testing::AssertionSuccess();
    last.save_png(::testing::TempDir() + "e2e_levels_run_cell.png");
    return ::testing::AssertionFailure() << "cell (" << c.x << ", " << c.y << ") holds " << radar_cell(last, c)
                                         << ", not " << tile;
}

bool text_shows(e2e::editor_run &run, int x, int y, const std::string &text, uint16_t colour = 0xf7be)
{
    // Waits up to 5 s for the text in that very place and colour. The picture has one fixed name,
    // so a later failure writes over an earlier one's.
    e2e::screen_image last;
    const bool seen =
        run.wait_screen([&](const e2e::screen_image &s) { return s.text_at(x, y, text, colour); }, 5s, &last);
    if (!seen)
        last.save_png(::testing::TempDir() + "e2e_levels_run_unseen.png");
    return seen;
}

// Opens the chooser and clicks the level in its row (the levels sorted by name).
void open_from_chooser(e2e::editor_run &run, int row)
{
    chord(run, XK_Control_L, XK_o);
    // The click must wait for the chooser, or it could land on the map and paint. This ASSERT
    // leaves only this helper; the calling test goes on.
    ASSERT_TRUE(text_shows(run, 8, 4, "Open a level in")) << "the chooser shows";
    // The middle of the row: row 0 is clicked at y = 18 + 26 = 44, row 1 at 18 + 52 + 26 = 96.
    run.click(REST_X, CHOOSER_TOP + row * CHOOSER_ROW_PX + CHOOSER_ROW_PX / 2);
    run.move(REST_X, REST_Y);
}

void save(e2e::editor_run &run)
{
    chord(run, XK_Control_L, XK_s);
    // Waiting here lets a caller read the file or send more keys straight after the call.
    run.settle(PAST_THE_NOTICE);
}

void type(e2e::editor_run &run, const std::string &text)
{
    for (char c : text) {
        // The X keysym of a plain Latin letter or digit is its character code, so 'b' is XK_b. No
        // Shift is pressed, so keep the typed text to lower case letters, digits and these two
        // marks.
        const KeySym sym = c == '/' ? XK_slash : c == '.' ? XK_period : KeySym(c);
        run.tap(sym, 30ms);
    }
}

// The form opened, its name and size typed over what it suggests, Enter pressed.
void make_with_form(e2e::editor_run &run, const std::string &name, const std::string &w, const std::string &h)
{
    chord(run, XK_Control_L, XK_n);
    ASSERT_TRUE(text_shows(run, 128, 158, "New level", 0xffe0)) << "the form shows";
    type(run, name);
    // Width first, then height, each reached with Tab. Three BackSpaces clear a suggested size of
    // up to three digits; a longer one would leave digits in front of those typed. The name needs
    // no clearing, as typing replaces the suggestion.
    for (const std::string &side : {w, h}) {
        run.tap(XK_Tab, 30ms);
        for (int i = 0; i < 3; ++i)
            run.tap(XK_BackSpace, 30ms);
        type(run, side);
    }
    // What Enter led to is left to the caller, since some tests expect a new level and others a
    // refusal.
    run.tap(XK_Return);
}

TEST_F(LevelsRun, ASecondLevelSavedAndTheFirstOpenedAgainWithItsChangeWhichUndoesAndAKillKeepsBoth)
{
    {
        auto run = start("a.map", ' ', {{"a.map", level_bytes(SIDE, SIDE)}, {"b.map", level_bytes(SIDE, SIDE)}});
        run->quick_tap(XK_a);  // tile 1
        paint(*run, FIRST_CELL);
        ASSERT_TRUE(cell_shows(*run, FIRST_CELL, 1));
        EXPECT_TRUE(title_reads("a.map* - TESSARN-16BIT"));

        // Row 1 is b.map. a.map is left here with its step unsaved.
        open_from_chooser(*run, 1);
        EXPECT_TRUE(title_reads("b.map - TESSARN-16BIT"));
        // FIRST_CELL is 1 in a.map and 0 in b.map, so it tells which of the two is open.
        ASSERT_TRUE(cell_shows(*run, FIRST_CELL, 0)) << "b.map is on the screen";
        // A is not pressed again: the tile chosen in a.map is still the chosen one after another
        // level opens.
        paint(*run, SECOND_CELL);
        ASSERT_TRUE(cell_shows(*run, SECOND_CELL, 1));
        save(*run);
        EXPECT_TRUE(title_reads("b.map - TESSARN-16BIT"));

        open_from_chooser(*run, 0);
        EXPECT_TRUE(cell_shows(*run, FIRST_CELL, 1)) << "a.map's unsaved change is there";
        EXPECT_TRUE(cell_shows(*run, SECOND_CELL, 0));
        EXPECT_TRUE(title_reads("a.map* - TESSARN-16BIT"));
        // Undoing the only step brings the level back to what its file holds, so the star goes
        // from the title.
        chord(*run, XK_Control_L, XK_z);
        EXPECT_TRUE(cell_shows(*run, FIRST_CELL, 0)) << "and undoes";
        EXPECT_TRUE(title_reads("a.map - TESSARN-16BIT"));
        // The redo also matters further down: it leaves a.map with an unsaved step for the kill to
        // test.
        chord(*run, XK_Control_L, XK_y);
        EXPECT_TRUE(cell_shows(*run, FIRST_CELL, 1)) << "and redoes";

        open_from_chooser(*run, 1);
        ASSERT_TRUE(cell_shows(*run, SECOND_CELL, 1)) << "b.map as saved";
        // b.map now has one saved step, SECOND_CELL, and one unsaved, THIRD_CELL, so the file and
        // the kept work can be told apart after the kill.
        paint(*run, THIRD_CELL);
        ASSERT_TRUE(cell_shows(*run, THIRD_CELL, 1));
        // Without this wait the kill could come before the last step is on the disk. SIGKILL can't
        // be caught, so the editor has no chance to write anything on its way out.
        run->settle(PAST_THE_JOURNAL);
        run->send_signal(SIGKILL);
        // A death by signal is reported the way a shell does it: 128 + 9 = 137.
        ASSERT_EQ(run->wait_exit(5s), 128 + SIGKILL);
    }
    // Read before any new run starts, so the file is as the killed run left it.
    EXPECT_EQ(level_cell(file_level("b.map"), 0, {SECOND_CELL.x, SECOND_CELL.y}), 1u) << "b.map as it was saved";
    for (const char *name : {"a.map", "b.map"}) {
        // Each level is opened at start-up in a run of its own, with 'r' taking its kept work.
        auto run = start(name, 'r');
        EXPECT_NE(run->console().find("Kept from a run that ended without a save"), std::string::npos)
            << name << ": " << run->console();
        EXPECT_TRUE(cell_shows(*run, std::string(name) == "a.map" ? FIRST_CELL : THIRD_CELL, 1)) << name;
        EXPECT_EQ(run->quit_with_escape(), 0);
    }
}

// Kept work of an earlier run is offered when its level opens in the run, on a line that R takes.
TEST_F(LevelsRun, AnEarlierRunsWorkIsOfferedOnALineWhenItsLevelOpensAndRTakesIt)
{
    {
        auto run = start("a.map", ' ', {{"a.map", level_bytes(SIDE, SIDE)}, {"b.map", level_bytes(SIDE, SIDE)}});
        open_from_chooser(*run, 1);
        run->quick_tap(XK_a);
        paint(*run, SECOND_CELL);
        ASSERT_TRUE(cell_shows(*run, SECOND_CELL, 1));
        run->settle(PAST_THE_JOURNAL);
        run->send_signal(SIGKILL);
        ASSERT_EQ(run->wait_exit(5s), 128 + SIGKILL);
    }
    // No files are given, so this run works on what the killed one left. Only b.map has kept work,
    // so the offer is due when b.map opens and not at the start.
    auto run = start("a.map");
    open_from_chooser(*run, 1);
    // One painted cell makes the "1 step". Only the beginning of the line is compared.
    ASSERT_TRUE(text_shows(*run, 0, OFFER_LINE_Y, "R brings back 1 step kept ", 0xffe0)) << "the offer's line";
    EXPECT_TRUE(cell_shows(*run, SECOND_CELL, 0)) << "b.map as its file has it until R";
    run->tap(XK_r);
    EXPECT_TRUE(cell_shows(*run, SECOND_CELL, 1)) << "R brought the step back";
    EXPECT_TRUE(title_reads("b.map* - TESSARN-16BIT"));
    chord(*run, XK_Control_L, XK_z);
    EXPECT_TRUE(cell_shows(*run, SECOND_CELL, 0)) << "with its undo step";
    EXPECT_EQ(run->quit_with_escape(), 0);
}

TEST_F(LevelsRun, EscapeKeepsACopyOfEachLevelWithUnsavedChangesAndNamesThem)
{
    {
        auto run = start("a.map", ' ', {{"a.map", level_bytes(SIDE, SIDE)}, {"b.map", level_bytes(SIDE, SIDE)}});
        run->quick_tap(XK_a);
        paint(*run, FIRST_CELL);
        ASSERT_TRUE(cell_shows(*run, FIRST_CELL, 1));
        // a.map goes to the background with its change, so Escape has two levels to keep: this one
        // and the open one.
        open_from_chooser(*run, 1);
        paint(*run, SECOND_CELL);
        ASSERT_TRUE(cell_shows(*run, SECOND_CELL, 1));
        EXPECT_EQ(run->quit_with_escape(), 0);
        const std::string said = run->console();
        // The two messages differ: a level in the background is called by its name, the open one
        // "The map".
        EXPECT_NE(said.find("a.map had unsaved changes; they are kept in a.map.unsaved"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("The map had unsaved changes; they are kept in b.map.unsaved"), std::string::npos) << said;
    }
    // Each copy must hold its own level's painted cell, which also shows that the two were not
    // mixed up.
    for (const auto &[copy, c] : {std::pair{"a.map.unsaved", FIRST_CELL}, std::pair{"b.map.unsaved", SECOND_CELL}}) {
        const level kept = file_level(copy);
        EXPECT_EQ(level_cell(kept, 0, {c.x, c.y}), 1u) << copy;
    }
}

TEST_F(LevelsRun, TheFormMakesALevelOfTheSizeTypedWhichTheFirstSaveWrites)
{
    auto run = start("a.map", ' ', {{"a.map", level_bytes(SIDE, SIDE)}});
    // The name is typed without its ending; the editor adds ".map".
    make_with_form(*run, "room", "40", "30");
    EXPECT_TRUE(title_reads("room.map - TESSARN-16BIT"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/room.map")) << "written at its first save";
    run->quick_tap(XK_a);
    // Cell (12, 8) lies inside 40 x 30. It is checked in the saved file and not with cell_shows,
    // whose index needs a level 100 cells high.
    paint(*run, {12, 8});
    EXPECT_TRUE(title_reads("room.map* - TESSARN-16BIT"));
    save(*run);
    const level lv = file_level("room.map");
    EXPECT_EQ(lv.width, 40);
    EXPECT_EQ(lv.height, 30);
    EXPECT_EQ(lv.layers.size(), 1u);
    EXPECT_EQ(lv.layers[0].cells[cell_index(lv, 12, 8)], 1u);
    EXPECT_EQ(run->quit_with_escape(), 0);
}

// One name the form must turn down: the case's name, the text typed as the level's name, and the
// refusal expected.
struct refusal_row {
    const char *name;
    const char *typed;
    const char *says;
};
NAMED_ROW_PRINTER(refusal_row)

class FormRefuses : public LevelsRun, public ::testing::WithParamInterface<refusal_row> {};

TEST_P(FormRefuses, WithTheReasonOnTheFormAndTheLevelOpenStays)
{
    auto run = start("a.map", ' ', {{"a.map", level_bytes(SIDE, SIDE)}, {"b.map", level_bytes(SIDE, SIDE)}});
    // The size is a good one, so the name is the only thing left to refuse.
    make_with_form(*run, GetParam().typed, "100", "100");
    EXPECT_TRUE(text_shows(*run, FORM_REFUSAL_X, FORM_REFUSAL_Y, GetParam().says, REFUSAL_COLOUR));
    // The first Escape must close just the form. Had it ended the editor, no window would be left
    // for the title check that follows.
    run->tap(XK_Escape);
    EXPECT_TRUE(title_reads("a.map - TESSARN-16BIT"));
    EXPECT_EQ(run->quit_with_escape(), 0) << "Escape closed the form alone";
}

INSTANTIATE_TEST_SUITE_P(
    Names, FormRefuses,
    ::testing::Values(refusal_row{"an existing name", "b", "b.map exists: pick another name"},
                      refusal_row{"a name with a slash", "x/y", "a name holds no /; levels go in this folder"}),
    row_name());

TEST_F(LevelsRun, F1ShowsTheHelpAndTheKeyThatClosesItDoesNothingElse)
{
    auto run = start("a.map", ' ', {{"a.map", level_bytes(SIDE, SIDE)}});
    run->quick_tap(XK_a);  // tile 1, which F would fill the level with
    run->tap(XK_F1);
    ASSERT_TRUE(text_shows(*run, 8, 4, "TESSARN-16BIT: every key, chord and button."));
    EXPECT_TRUE(text_shows(*run, 8, 16, "Keys on the map", 0xffe0));
    run->tap(XK_f);
    EXPECT_TRUE(text_shows(*run, 165, 450 + 20, "FRAMES PER SECOND: ")) << "the map is back";
    // The cell is 0 already, and cell_shows would pass at once. The pause gives a wrongly taken F
    // time to fill the level and be seen.
    run->settle(300ms);
    EXPECT_TRUE(cell_shows(*run, FIRST_CELL, 0)) << "F closed the help and filled nothing";
    EXPECT_TRUE(title_reads("a.map - TESSARN-16BIT"));
    EXPECT_EQ(run->quit_with_escape(), 0);
}

TEST_F(LevelsRun, IShowsTheCellUnderThePointer)
{
    auto run = start("a.map", ' ', {{"a.map", level_bytes(SIDE, SIDE, 7)}});
    run->tap(XK_i);
    // Five pixels into the cell: 20 * 20 + 5 = 405 and 15 * 20 + 5 = 305.
    ASSERT_TRUE(run->point_at(FIRST_CELL.x * CELL_PX + 5, FIRST_CELL.y * CELL_PX + 5));
    EXPECT_TRUE(text_shows(*run, 0, CELL_LINE_Y, "cell 20,15  tile 7  layer 1/1  level 100 x 100"));
    run->tap(XK_i);
    // The strip takes in the row of the cell line at y = 441; no pixel of the text's colour may be
    // left in it.
    EXPECT_TRUE(run->wait_screen([](const e2e::screen_image &s) { return s.count(0, 440, 639, 449, 0xf7be) == 0; }, 5s))
        << "I again takes the line away";
    EXPECT_EQ(run->quit_with_escape(), 0);
}

struct aim_row {
    const char *name;
    int radar_dx, radar_dy;   // the radar image's pixel clicked
    const char *cell_seen;    // the cell line with the pointer at (LOOK_X, LOOK_Y) after it
};
NAMED_ROW_PRINTER(aim_row)

constexpr int LOOK_X = 250, LOOK_Y = 300;  // far zoom: view cell (12, 15), clear of the windows

class RadarAim : public LevelsRun, public ::testing::WithParamInterface<aim_row> {};

// The cell under a fixed pointer gives away where the view begins. The click on (60, 70) shows
// cell 57,75 at view cell (12, 15), so the view begins at (45, 60), 15 columns and 10 rows before
// the clicked cell. For (98, 98) the same sum gives (83, 88), but the view stops at (69, 79),
// hence cell 81,94.
TEST_P(RadarAim, CtrlAndAClickOnTheRadarCentresTheViewOnThatCellWithinTheBounds)
{
    auto run = start("a.map", ' ', {{"a.map", level_bytes(SIDE, SIDE, 4)}});
    run->tap(XK_i);
    run->key_down(XK_Control_L);
    run->click(RADAR_X + GetParam().radar_dx, RADAR_Y + GetParam().radar_dy);
    // Control is let go before the pointer moves on, so it plays no part in the reading.
    run->key_up(XK_Control_L);
    ASSERT_TRUE(run->point_at(LOOK_X, LOOK_Y));
    EXPECT_TRUE(text_shows(*run, 0, CELL_LINE_Y, GetParam().cell_seen));
    // The map cell that lay beneath the clicked pixel before the view moved: radar pixel (60, 70)
    // is screen pixel (60, 190), so cell (3, 9). It must still hold the level's tile 4.
    const cell under_click = {(RADAR_X + GetParam().radar_dx) / CELL_PX, (RADAR_Y + GetParam().radar_dy) / CELL_PX};
    EXPECT_TRUE(cell_shows(*run, under_click, 4)) << "the map under the radar is not painted";
    EXPECT_EQ(run->quit_with_escape(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, RadarAim,
    ::testing::Values(aim_row{"in the middle", 60, 70, "cell 57,75  tile 4"},
                      aim_row{"near the far corner, the view at its bounds", 98, 98, "cell 81,94  tile 4"}),
    row_name());

// Eight flat tiles, tile n of red 30 n, green 200 - 20 n, blue 90.
constexpr int FLAT_TILES = 8;
// One picture of 320 x 40 pixels, row by row with four bytes a pixel, in which x / 40 is the tile.
// With eight tiles the colours stay within a byte: tile 7 has red 210 and green 60.
std::vector<uint8_t> flat_tiles()
{
    std::vector<uint8_t> px;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < FLAT_TILES * 40; ++x) {
            const int n = x / 40;
            px.insert(px.end(), {uint8_t(30 * n), uint8_t(200 - 20 * n), 90, 255});
        }
    return tiles_imported_from(FLAT_TILES * 40, 40, px);
}

// The same colour as a 16-bit pixel of 5, 6 and 5 bits, each part rounded to the nearest step.
// Tile 5 is (150, 100, 90), which becomes 18, 25 and 11, so 0x932b. It must follow the formula in
// flat_tiles.
uint16_t flat_colour(int n)
{
    const auto to = [](int v, int max) { return (v * max + 127) / 255; };
    return uint16_t(to(30 * n, 31) << 11 | to(200 - 20 * n, 63) << 5 | to(90, 31));
}

TEST_F(LevelsRun, MDrawsTheRadarInEachTilesColourAndBackInItsNumbers)
{
    level lv = make_level(SIDE, SIDE, 1, tile_cell(2));
    // A block of tile 5 in a level of tile 2. Cell (55, 75) lies inside it and (40, 40) outside,
    // so the two checks need different colours.
    for (int x = 50; x < 60; ++x)
        for (int y = 70; y < 80; ++y)
            lv.layers[0].cells[cell_index(lv, x, y)] = tile_cell(5);
    // The cells were written directly, so this call comes after the last of them and before the
    // level is encoded.
    level_rebuilt(lv);
    const std::vector<uint8_t> tiles = flat_tiles();
    ASSERT_FALSE(tiles.empty());
    e2e::run_options o;
    o.folder = folder;
    // The run is to use the tile.dat made here. start() has no way to ask for that, so the options
    // are filled in by hand.
    o.copy_tiles = false;
    o.files = {{"tile.dat", tiles}, {"a.map", encode_level_file(lv)}};
    o.args = {"a.map"};
    e2e::editor_run run(o);
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    run.tap(XK_m);
    EXPECT_TRUE(cell_shows(run, {55, 75}, flat_colour(5))) << "tile 5's colour";
    EXPECT_TRUE(cell_shows(run, {40, 40}, flat_colour(2))) << "tile 2's colour";
    run.tap(XK_m);
    // The same cell read as a colour a moment ago now reads 5, so the second M really switched
    // back.
    EXPECT_TRUE(cell_shows(run, {55, 75}, 5)) << "M again: the tile numbers";
    EXPECT_EQ(run.quit_with_escape(), 0);
}

}  // namespace
