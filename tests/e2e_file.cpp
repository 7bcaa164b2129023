// The panel's save and load buttons in the real editor: the notice on the
// real screen during its pause, the file on disk, the map on the radar.
#include <gtest/gtest.h>

#include <filesystem>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e_harness.h"
#include "tests/named_rows.h"
#include "tests/notice_box.h"

using namespace std::chrono_literals;

namespace {

constexpr int SAVE_X = 170, SAVE_Y = 50;  // middle of the save button, panel at (0, 0)
constexpr int LOAD_X = 120, LOAD_Y = 50;  // middle of the load button
constexpr int RADAR_X = 0, RADAR_Y = 120; // radar image at start
constexpr int MAP_CELL_COUNT = 10000;
constexpr int VIEW_FRAME_LAST = 30;       // last radar column or row the view frame may touch

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector, which is why
// the load test checks the golden map's size before it indexes into it.
std::vector<uint8_t> source_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The box's pixels row by row, the order in which they are compared with notice_box::expected; one
// differing pixel anywhere in the box makes the two unequal.
std::vector<uint16_t> notice_area(const e2e::screen_image &s)
{
    std::vector<uint16_t> px;
    for (int y = 0; y < notice_box::H; ++y)
        for (int x = 0; x < notice_box::W; ++x)
            px.push_back(s.at(notice_box::X + x, notice_box::Y + y));
    return px;
}

// Presses a panel button the way a user does and catches the notice
// while the editor pauses; the button is let go once it is seen.
bool press_and_see_notice(e2e::editor_run &run, int x, int y, const std::string &text,
                          e2e::screen_image *shot)
{
    const std::vector<uint16_t> want = notice_box::expected(text);
    run.move(x, y);
    // The pointer rests on the button before the press, so that the editor has had time to take
    // its new place.
    run.settle(100ms);
    run.button_down(1);
    // The button stays down until the notice is seen or 1400 ms have passed. The picture that
    // ended the wait goes to shot either way, so a failing test still has one to save.
    bool seen = run.wait_screen([&](const e2e::screen_image &s) { return notice_area(s) == want; },
                                1400ms, shot);
    run.button_up(1);
    // An empty expected picture counts as a failure, whatever was on the screen.
    return seen && !want.empty();
}

// Radar cells clear of the frame drawn round the viewed part, which at
// start covers columns 0..30 and rows 0..20.
std::vector<uint16_t> outside_view_frame(const std::vector<uint16_t> &cells)
{
    // Cells are stored column by column, so i / 100 is the column and i % 100 the row. A cell is
    // dropped only when both are 30 or less, which leaves 10000 - 31 * 31 = 9039. Both sides of a
    // comparison must pass through here, or their sizes differ.
    std::vector<uint16_t> kept;
    for (int i = 0; i < MAP_CELL_COUNT; ++i)
        if (i / 100 > VIEW_FRAME_LAST || i % 100 > VIEW_FRAME_LAST)
            kept.push_back(cells[i]);
    return kept;
}

// The 12 bytes a saved map starts with; the cells follow from offset 12.
std::vector<uint8_t> editor_head() { return {'T', 'E', 'S', 'S', 'A', 'R', 'N', 0, 0xe1, 0x7a, 0x14, 0x3f}; }

}  // namespace

TEST(e2e_file, save_button_shows_the_notice_and_writes_the_map)
{
    e2e::editor_run run;
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();

    e2e::screen_image shot;
    bool seen = press_and_see_notice(run, SAVE_X, SAVE_Y, "MAP SAVED", &shot);
    shot.save_png(::testing::TempDir() + "e2e_map_saved.png");
    EXPECT_TRUE(seen) << "no MAP SAVED notice during the pause";
    EXPECT_TRUE(shot.text_at(320, 245, "MAP SAVED"));

    // The file is read only after the notice has gone, when the pause that follows the save is
    // over.
    ASSERT_TRUE(run.wait_screen([](const e2e::screen_image &s) { return !s.text_at(320, 245, "MAP SAVED"); },
                                5s))
        << "the notice stays after the pause";
    std::vector<uint8_t> file = run.read_file("vexa00.map");
    // 12 bytes of head and 10000 cells of two bytes each.
    ASSERT_EQ(file.size(), 20012u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 12), editor_head());
    // The run was given no map file and nothing was painted, so every saved cell is 0.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 12, file.end()), std::vector<uint8_t>(20000, 0));
    EXPECT_EQ(run.quit_with_escape(), 0);
}

namespace {

std::vector<uint8_t> golden_map() { return source_file(TESSARN_GOLDEN_DIR "/columns.map"); }

// One byte short, 20011 in all: the last cell has lost its high byte, so the head and 9999 cells
// are still whole. The loader has to refuse the file on its length alone.
std::vector<uint8_t> golden_map_cut_short()
{
    std::vector<uint8_t> file = golden_map();
    file.pop_back();
    return file;
}

struct load_case {
    const char *name;
    // A function and not the bytes, so the golden file is read when the test runs.
    std::vector<uint8_t> (*file)();  // nullptr: no map file
    const char *notice;
    bool replaced;
};
NAMED_ROW_PRINTER(load_case)

class e2e_load : public ::testing::TestWithParam<load_case> {};

}  // namespace

TEST_P(e2e_load, button_replaces_the_map_or_says_why_not)
{
    const load_case &c = GetParam();
    const std::vector<uint8_t> golden = golden_map();
    ASSERT_EQ(golden.size(), 20012u);
    std::vector<uint16_t> golden_cells(MAP_CELL_COUNT);
    // Each cell is stored low byte first: bytes 0x34 0x12 make 0x1234. Cell i starts at byte 12 +
    // 2 * i.
    for (int i = 0; i < MAP_CELL_COUNT; ++i)
        golden_cells[i] = uint16_t(golden[12 + 2 * i] | golden[13 + 2 * i] << 8);

    e2e::run_options options;
    // Without a file function nothing is placed in the folder, which is the "no file" case.
    if (c.file)
        options.files.push_back({"vexa00.map", c.file()});
    e2e::editor_run run(options);
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();

    e2e::screen_image shot;
    EXPECT_TRUE(press_and_see_notice(run, LOAD_X, LOAD_Y, c.notice, &shot));
    // The frame presented right after the pause was composed before the
    // load; the ones after it show the map as it now is.
    run.wait_screen([&](const e2e::screen_image &s) { return notice_area(s) != notice_area(shot); }, 5s);
    run.settle(500ms);
    e2e::screen_image after = run.screenshot();
    after.save_png(::testing::TempDir() + "e2e_after_load_" + test_name_of(c.name) + ".png");
    // After a refused load the radar must still show the empty map the editor started with, so a
    // file read halfway and then rejected would fail here.
    const std::vector<uint16_t> want = c.replaced ? golden_cells : std::vector<uint16_t>(MAP_CELL_COUNT, 0);
    EXPECT_EQ(outside_view_frame(after.radar_cells(RADAR_X, RADAR_Y)), outside_view_frame(want));
    EXPECT_EQ(run.quit_with_escape(), 0);
}

INSTANTIATE_TEST_SUITE_P(files, e2e_load, ::testing::Values(
    load_case{"golden map", golden_map, "MAP LOADED", true},
    load_case{"short file", golden_map_cut_short, "BAD MAP FILE", false},
    load_case{"no file", nullptr, "NO MAP FILE", false}),
    row_name());

namespace {

// Decodes the cells behind the 12-byte head, low byte first. An odd last byte is dropped, and a
// file too short for one cell gives an empty vector, so a missing file compares unequal to any
// real map instead of failing on an index.
std::vector<uint16_t> cells_of(const std::vector<uint8_t> &file)
{
    std::vector<uint16_t> cells;
    for (size_t i = 12; i + 1 < file.size(); i += 2)
        cells.push_back(uint16_t(file[i] | file[i + 1] << 8));
    return cells;
}

constexpr int PAINT_X = 330, PAINT_Y = 250;   // far zoom, start view: map cell (16, 12)
// Column 16, row 12 gives index 1612. It lies in the part outside_view_frame leaves out, so the
// tests below read this cell straight from the radar; it is clear of the frame's own lines.
constexpr int PAINTED_CELL = 16 * 100 + 12;

void ctrl_s(e2e::editor_run &run)
{
    // Control is held around the whole tap, so the editor sees S go down and up with the modifier
    // on.
    run.key_down(XK_Control_L);
    run.tap(XK_s);
    run.key_up(XK_Control_L);
}

}  // namespace

// A map named on the command line is the one shown, saved with Ctrl+S and
// kept beside itself; the default map is never touched.
TEST(e2e_file, named_map_is_shown_saved_with_ctrl_s_and_kept_beside_itself)
{
    e2e::run_options options;
    options.files.push_back({"level3.map", golden_map()});
    options.args = {"level3.map"};
    e2e::editor_run run(options);
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    EXPECT_NE(run.console().find("Editing level3.map"), std::string::npos) << run.console();
    const std::vector<uint16_t> golden = cells_of(golden_map());
    // The golden map has to be on the radar before anything is painted, as the painted cell is
    // recognised by its difference from it.
    ASSERT_TRUE(run.wait_screen([&](const e2e::screen_image &s) {
        return outside_view_frame(s.radar_cells(RADAR_X, RADAR_Y)) == outside_view_frame(golden);
    }, 5s)) << "level3.map on screen at start";

    run.tap(XK_a);
    run.click(PAINT_X, PAINT_Y);
    e2e::screen_image shot;
    ASSERT_TRUE(run.wait_screen([&](const e2e::screen_image &s) {
        return s.radar_cells(RADAR_X, RADAR_Y)[PAINTED_CELL] != golden[PAINTED_CELL];
    }, 5s, &shot));
    // The expected file is the golden map with the one cell the radar shows changed. Comparing all
    // the cells thus also proves that the click changed no other cell.
    std::vector<uint16_t> painted = golden;
    painted[PAINTED_CELL] = shot.radar_cells(RADAR_X, RADAR_Y)[PAINTED_CELL];
    ctrl_s(run);
    ASSERT_TRUE(run.wait_screen([](const e2e::screen_image &s) { return s.text_at(320, 245, "MAP SAVED"); }, 3s))
        << "Ctrl+S shows the save button's notice";
    EXPECT_EQ(cells_of(run.read_file("level3.map")), painted);

    run.move(PAINT_X, PAINT_Y);
    // The second change waits until the save's notice has gone, so that its key and click do not
    // fall into the pause.
    run.wait_screen([](const e2e::screen_image &s) { return !s.text_at(320, 245, "MAP SAVED"); }, 5s);
    run.tap(XK_a);
    run.click(PAINT_X, PAINT_Y);
    ASSERT_TRUE(run.wait_screen([&](const e2e::screen_image &s) {
        return s.radar_cells(RADAR_X, RADAR_Y)[PAINTED_CELL] != painted[PAINTED_CELL];
    }, 5s, &shot));
    // This second change is never saved. After Escape it must be found in level3.map.unsaved,
    // which holds the saved change's successor in the same cell.
    painted[PAINTED_CELL] = shot.radar_cells(RADAR_X, RADAR_Y)[PAINTED_CELL];
    EXPECT_EQ(run.quit_with_escape(), 0);
    EXPECT_EQ(cells_of(run.read_file("level3.map.unsaved")), painted);
    EXPECT_FALSE(run.file_exists("vexa00.map"));
    EXPECT_FALSE(run.file_exists("vexa00.map.unsaved"));
}

namespace {

struct start_case {
    const char *name;
    // Held as bytes, so the golden map is read when the cases are built, before the first test
    // runs. The same bytes serve as the expected content at the end.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    const char *says;       // on the console before the prompt
    bool shows_golden;      // the golden map on the radar, else the empty map
};
NAMED_ROW_PRINTER(start_case)

class e2e_start_map : public ::testing::TestWithParam<start_case> {};

}  // namespace

TEST_P(e2e_start_map, is_the_named_file_when_it_loads_and_else_the_empty_map)
{
    const start_case &c = GetParam();
    e2e::run_options options;
    options.files = c.files;
    // The name is passed in every case, also where no such file exists.
    options.args = {"level3.map"};
    e2e::editor_run run(options);
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    EXPECT_NE(run.console().find(c.says), std::string::npos) << run.console();
    const std::vector<uint16_t> want = c.shows_golden ? cells_of(golden_map()) : std::vector<uint16_t>(MAP_CELL_COUNT);
    EXPECT_TRUE(run.wait_screen([&](const e2e::screen_image &s) {
        return outside_view_frame(s.radar_cells(RADAR_X, RADAR_Y)) == outside_view_frame(want);
    }, 5s));
    EXPECT_EQ(run.quit_with_escape(), 0);
    // Starting and quitting without a change must not rewrite the file, not even one that was
    // refused as too short. With no files listed the loop checks nothing.
    for (const auto &f : c.files)
        EXPECT_EQ(run.read_file(f.first), f.second) << f.first << " is left as it was";
}

INSTANTIATE_TEST_SUITE_P(files, e2e_start_map, ::testing::Values(
    start_case{"a map that loads", {{"level3.map", golden_map()}}, "Editing level3.map", true},
    start_case{"a short file", {{"level3.map", golden_map_cut_short()}}, "shorter than a map file", false},
    start_case{"no file yet", {}, "the first save makes it", false}),
    row_name());

namespace {

struct line_case {
    const char *name;
    std::vector<std::string> args;
    int exit_code;
    const char *says;
};
NAMED_ROW_PRINTER(line_case)

class e2e_command_line : public ::testing::TestWithParam<line_case> {};

}  // namespace

// Answered at once, with no display and no key asked for.
TEST_P(e2e_command_line, answers_without_a_display)
{
    const line_case &c = GetParam();
    e2e::run_options options;
    // No private server is started for these runs, and the editor has to answer without one.
    options.with_display = false;
    options.args = c.args;
    e2e::editor_run run(options);
    ASSERT_TRUE(run.start_process());
    // wait_exit gives -1 for an editor still running after 5 seconds, which matches no expected
    // code, so a program that waits for a key fails here.
    EXPECT_EQ(run.wait_exit(5s), c.exit_code);
    EXPECT_NE(run.console().find(c.says), std::string::npos) << run.console();
    EXPECT_EQ(run.console().find("Press a key"), std::string::npos) << run.console();
}

INSTANTIATE_TEST_SUITE_P(lines, e2e_command_line, ::testing::Values(
    line_case{"help", {"--help"}, 0, "usage: tessarn [FILE]"},
    line_case{"version", {"--version"}, 0, "TESSARN-16BIT 0.58"},
    line_case{"unknown option", {"--bogus"}, 2, "unknown option --bogus"},
    line_case{"two maps", {"a.map", "b.map"}, 2, "only one map file"}),
    row_name());

namespace {

struct odd_file_case {
    const char *name;
    std::string file;        // FILE as named
    // Both false means that the file exists already, as /dev/zero does, and nothing is made for
    // it.
    bool fifo, folder;       // made in the run's folder first
    const char *says;        // part of the console's reason, names escaped
};
NAMED_ROW_PRINTER(odd_file_case)

class e2e_odd_map_file : public ::testing::TestWithParam<odd_file_case> {};

}  // namespace

// Refused before anything is made beside it, so nothing is ever written next to a device.
TEST_P(e2e_odd_map_file, is_refused_before_any_file_is_made)
{
    const odd_file_case &c = GetParam();
    e2e::run_options options;
    options.with_display = false;
    options.args = {c.file};
    if (c.fifo)
        options.fifos = {c.file};
    if (c.folder)
        options.folders = {c.file};
    e2e::editor_run run(options);
    ASSERT_TRUE(run.start_process());
    EXPECT_EQ(run.wait_exit(5s), 2) << run.console();
    EXPECT_NE(run.console().find(c.says), std::string::npos) << run.console();
    EXPECT_EQ(run.console().find("Press a key"), std::string::npos) << run.console();
    for (const char *kept : {".journal", ".unsaved"}) {
        // The first check looks in the run's folder, the second takes the name as it is, from the
        // test's own working directory. For /dev/zero both look beside the device, as joining a
        // folder with an absolute path gives the absolute path.
        EXPECT_FALSE(run.file_exists(c.file + kept)) << kept;
        EXPECT_FALSE(std::filesystem::exists(c.file + kept)) << kept;
    }
}

// The last name holds a real escape character and a real newline. The console must show them as
// \x1b and \x0a, so that a file's name cannot act on the terminal.
INSTANTIATE_TEST_SUITE_P(files, e2e_odd_map_file, ::testing::Values(
    odd_file_case{"a FIFO", "level.map", true, false, "level.map is a FIFO, not a regular file"},
    odd_file_case{"a folder", "level.map", false, true, "level.map is a folder, not a regular file"},
    odd_file_case{"a device", "/dev/zero", false, false, "/dev/zero is a device, not a regular file"},
    odd_file_case{"a name with an escape sequence", "a\x1b[31mred\nline", false, true,
                  "a\\x1b[31mred\\x0aline is a folder"}),
    row_name());
