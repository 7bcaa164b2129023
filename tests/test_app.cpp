// The shell's pieces: the start state, the cell conventions, the frame
// presentation with its status overlay, the frame-rate tick and the timer
// slack the library's threads are made with.
#include <gtest/gtest.h>

#include <sys/prctl.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "view/frame_state.h"
#include "app/command_line.h"
#include "app/fps_timer.h"
#include "app/library_threads.h"
#include "app/frame_present.h"
#include "app/frame_scale.h"
#include "view/screen_scale.h"
#include "view/view_state.h"
#include "input/pointer_edit.h"
#include "tests/e2e_harness.h"
#include "tests/named_rows.h"
#include "tests/level_access.h"
#include "tests/hostile_datafiles.h"
#include "tests/temp_folder.h"
#include "app/tile_set.h"
#include "app/window_title.h"
#include "datafile/tileset_record.h"
#include "tests/test_support.h"
#include "view/tile_image.h"

namespace {

// ---------------------------------------------------------------- start state

struct state_var {
    // Printed when a check on this variable fails, so a message names the global and not only its
    // place in the table.
    const char *name;
    std::function<long()> get;
    // Takes a plain long whatever the variable's own type is, so one loop can fill variables of
    // different types with the same value.
    std::function<void(long)> set;
    long initial;
    std::optional<long> after_reset;  // empty: reset_editor leaves it alone
};

// The returned closures hold a reference to the variable, not a copy: get reads the value at the
// time of the call and set changes the program's own variable. Whatever is passed in must
// therefore outlive the table, which the globals listed below do.
template <typename T>
state_var var(const char *name, T &v, long initial, std::optional<long> after_reset = std::nullopt)
{
    return {name, [&v] { return long(v); }, [&v](long n) { v = T(n); }, initial, after_reset};
}

// An atomic cannot be assigned from another atomic, so the template's set would not compile for
// one. As a non-template function, this overload wins when both match. It has no parameter for a
// reset value, so a variable that comes through here is expected to survive reset_editor.
state_var var(const char *name, std::atomic<int32_t> &v, long initial)
{
    return {name, [&v] { return long(v.load()); }, [&v](long n) { v = int32_t(n); }, initial, std::nullopt};
}

// The table is a static inside the function, so it is built on the first call. That call comes
// from an initializer that runs while the program loads, and building on demand keeps it from
// finding an empty table.
const std::vector<state_var> &state_vars()
{
    // A third argument alone means that reset_editor must not touch the variable; a fourth is the
    // value it must leave. The two can differ: clip_dx is 0 at load but -1 after a reset, and
    // radar_y goes from 0 to 120.
    static const std::vector<state_var> vars = {
        var("view_x", view_x, 0),        var("view_y", view_y, 0),
        var("zoom_mode", zoom_mode, 1),  var("current_tile", current_tile, 0),
        var("grid_flag", grid_flag, -1), var("sel_x1", sel_x1, 1),
        var("sel_y1", sel_y1, 1),        var("sel_x2", sel_x2, 5),
        var("sel_y2", sel_y2, 5),        var("clip_dx", clip_dx, 0, -1),
        var("clip_dy", clip_dy, 0),      var("panel_x", panel_x, 0, 0),
        var("panel_y", panel_y, 0, 0),   var("radar_x", radar_x, 0, 0),
        var("radar_y", radar_y, 0, 120), var("fps", fps, 0),
        var("frame_count", frame_count, 0),
    };
    return vars;
}

// Reads MAP_CELLS entries from the pointer, so the array must be at least that long. It serves the
// clipboard cells; the level's own tiles are checked through all_tiles.
bool all_cells(const cell_t *cells, cell_t value)
{
    for (int i = 0; i < MAP_CELLS; ++i)
        if (cells[i] != value)
            return false;
    return true;
}

// Taken while the program is loaded, before any test has run.
const std::vector<long> values_at_load = [] {
    // Values are stored in the order of state_vars, so entry i here belongs to row i of the table.
    // A new row needs no change at this place.
    std::vector<long> v;
    for (const state_var &s : state_vars())
        v.push_back(s.get());
    return v;
}();
// Sampled at load like the values above, because later tests write to both the level and the
// clipboard.
const bool cells_zero_at_load = all_tiles([](uint16_t v) { return v == 0; }) && all_cells(clip_cells, 0);

// Compares the snapshot taken at load, not the current values, so the result does not depend on
// which tests ran before this one.
TEST(start_state, InitialValues)
{
    for (size_t i = 0; i < state_vars().size(); ++i)
        EXPECT_EQ(values_at_load[i], state_vars()[i].initial) << state_vars()[i].name;
    EXPECT_TRUE(cells_zero_at_load);
}

TEST(start_state, ResetEditorSetsItsOwnAndNothingElse)
{
    // 7 is neither an initial value nor a reset value of any row in the table (those are -1, 0, 1,
    // 5 and 120). A variable that reset_editor wrongly sets, or wrongly leaves alone, therefore
    // always shows. Keep that true when adding rows.
    constexpr long JUNK = 7;
    for (const state_var &s : state_vars())
        s.set(JUNK);
    put_all(JUNK);
    std::fill(std::begin(clip_cells), std::end(clip_cells), JUNK);

    reset_editor();

    // A row without a reset value must still hold the junk: view_x is expected to be 7, while
    // panel_x must be 0 and clip_dx -1.
    for (const state_var &s : state_vars())
        EXPECT_EQ(s.get(), s.after_reset.value_or(JUNK)) << s.name;
    EXPECT_TRUE(all_tiles([](uint16_t v) { return v == JUNK; })) << "the level is the opening's, not reset_editor's";
    EXPECT_TRUE(all_cells(clip_cells, JUNK));
    // The variables go back to their load values rather than their reset values, so clip_dx ends
    // at 0 again and not at -1.
    for (const state_var &s : state_vars())
        s.set(s.initial);
    std::fill(std::begin(clip_cells), std::end(clip_cells), 0);
}

// ---------------------------------------------------------------- cells

struct index_case {
    // Index is the expected place of cell (x, y) in an array that stores the map column by column,
    // 100 cells to a column.
    const char *name;
    int x, y, index;
};
NAMED_ROW_PRINTER(index_case)

class cell_index_of : public ::testing::TestWithParam<index_case> {};

// The index is x * 100 + y, so a step down adds 1 and a step right adds 100. Swapping the two
// would go unnoticed at the corners, where x equals y, which is why the table also has (12, 34):
// 12 * 100 + 34 = 1234.
TEST_P(cell_index_of, RunsDownEachColumn)
{
    const index_case &c = GetParam();
    EXPECT_EQ(cell_index(c.x, c.y), c.index);
}

INSTANTIATE_TEST_SUITE_P(cells, cell_index_of, ::testing::Values(
    index_case{"origin", 0, 0, 0},
    index_case{"next row", 0, 1, 1},
    index_case{"next column", 1, 0, 100},
    index_case{"inside", 12, 34, 1234},
    index_case{"far corner", 99, 99, 9999}),
    row_name());

// vx and vy are the view's origin in map cells, mx and my the pointer in screen pixels, and cx and
// cy the map cell expected under it.
struct pointer_case {
    const char *name;
    int zoom, vx, vy, mx, my, cx, cy;
};
NAMED_ROW_PRINTER(pointer_case)

class cell_under_pointer : public ::testing::TestWithParam<pointer_case> {
protected:
    // Zoom and view are globals of the program, so a row's values would otherwise carry over into
    // whatever test runs next.
    void TearDown() override { zoom_mode = ZOOM_FAR, view_x = view_y = 0; }
};

TEST_P(cell_under_pointer, IsTheViewOriginPlusTheScreenCell)
{
    // The same position goes in by two ways: cell_at gets the pixel as arguments, while mouse_cell
    // takes none, so the globals mouse_x and mouse_y are set first. Both must give the same cell.
    const pointer_case &c = GetParam();
    zoom_mode = c.zoom;
    view_x = c.vx;
    view_y = c.vy;
    mouse_x = c.mx;
    mouse_y = c.my;
    const cell_pos at = cell_at(c.mx, c.my);
    const cell_pos under = mouse_cell();
    EXPECT_EQ(at.x, c.cx);
    EXPECT_EQ(at.y, c.cy);
    EXPECT_EQ(under.x, c.cx);
    EXPECT_EQ(under.y, c.cy);
}

// A cell is 40 pixels wide in the near zoom and 20 in the far one, and the division rounds down.
// Pixel 39 is still cell 0 and pixel 40 is cell 1. In the last row 639 / 20 = 31 and 479 / 20 =
// 23, so the view origin (69, 79) gives (100, 102), beyond the last cell 99.
INSTANTIATE_TEST_SUITE_P(cells, cell_under_pointer, ::testing::Values(
    pointer_case{"top left pixel", ZOOM_NEAR, 0, 0, 0, 0, 0, 0},
    pointer_case{"last pixel of the first cell", ZOOM_NEAR, 0, 0, 39, 39, 0, 0},
    pointer_case{"first pixel of the next cell", ZOOM_NEAR, 0, 0, 40, 40, 1, 1},
    pointer_case{"far zoom with a moved view", ZOOM_FAR, 10, 5, 19, 20, 10, 6},
    // Past the view and off the map: not clamped.
    pointer_case{"near zoom past the map", ZOOM_NEAR, 84, 89, 639, 479, 99, 100},
    pointer_case{"far zoom past the map", ZOOM_FAR, 69, 79, 639, 479, 100, 102}),
    row_name());

// ---------------------------------------------------------------- frame-rate tick

TEST(fps_timer, TickPublishesTheCountAndRestarts)
{
    // fps starts at 99, a value no round expects, so the round with 0 frames also proves that the
    // count was published and not merely left alone. The counter must be back at 0 each time, or
    // the next second would include the frames of the last.
    for (int frames : {0, 1, 61}) {
        fps = 99;
        frame_count = frames;
        fps_tick();
        EXPECT_EQ(fps, frames);
        EXPECT_EQ(frame_count, 0);
    }
    // Leaves the rate at its load value for the tests that follow.
    fps = 0;
}

// ---------------------------------------------------------------- library threads

long made_thread_slack = -1;  // the timer slack a thread made by the start step found, ns

// On Linux the slack belongs to each thread, and this call returns that of the calling thread in
// nanoseconds. It has to run inside the thread being measured.
long own_slack() { return prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0); }

// A new thread starts with the current slack of the thread that creates it, so the value found
// inside shows what the caller had at that moment. The join makes sure the result is written
// before anyone reads it, which is why a plain long is enough.
void note_new_thread_slack()
{
    std::thread made([] { made_thread_slack = own_slack(); });
    made.join();
}

// Stands in for the library's start. The 7 is only a recognisable result, which
// start_with_coarse_wakeups has to hand back to its caller.
int start_making_a_thread()
{
    note_new_thread_slack();
    return 7;
}

// The library's background thread must wake well under twice per 10 ms
// and still take the input in every 10 ms; nothing else may inherit that.
TEST(library_threads, ThreadsMadeAtTheStartInheritTheCoarseSlackAndNoneAfter)
{
    // Measured before the start step, since the usual slack depends on the system and on whoever
    // started this process. The later checks compare with this value and not with a fixed number.
    const long usual = own_slack();
    EXPECT_EQ(start_with_coarse_wakeups(start_making_a_thread), 7);
    // The bounds are in nanoseconds and exclusive: more than 5 ms and less than 10 ms.
    EXPECT_GT(made_thread_slack, 5000000);
    EXPECT_LT(made_thread_slack, 10000000);
    EXPECT_EQ(own_slack(), usual) << "the caller's own sleeps keep their slack";
    // Overwrites made_thread_slack with the value from a second thread, so the range checks on the
    // first one have to come before this.
    note_new_thread_slack();
    EXPECT_EQ(made_thread_slack, usual) << "a thread made afterwards";
}

// ---------------------------------------------------------------- present_frame

constexpr int LIGHT = 0xf7be;
constexpr int BACKDROP = 0x1234;  // a composed frame's colour, neither black nor the text's

// A real graphics mode on the private Xvfb: present_frame waits for the
// retrace and blits to the screen.
class present : public ::testing::Test {
protected:
    // Runs once for the whole suite, and the order matters. DISPLAY must be set before the library
    // connects to the X server, the colour depth before the mode is chosen, and the timer before
    // the mouse that relies on it. The buffer comes after the mode and depth are set, so it gets
    // the same depth. Text mode -1 draws letters without a background, leaving the frame visible
    // between them.
    static void SetUpTestSuite()
    {
        setenv("DISPLAY", e2e::private_display().c_str(), 1);
        ASSERT_EQ(allegro_init(), 0);
        set_color_depth(SCREEN_DEPTH);
        ASSERT_EQ(set_gfx_mode(GFX_AUTODETECT_WINDOWED, SCREEN_W_PX, SCREEN_H_PX, 0, 0), 0) << allegro_error;
        ASSERT_EQ(install_timer(), 0);
        ASSERT_NE(install_mouse(), -1);
        buffer = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
        text_mode(-1);
    }

    void SetUp() override
    {
        // A failed ASSERT in the suite's set-up leaves only that function, so the buffer is
        // checked again here; a failure in SetUp keeps the test body from running.
        ASSERT_NE(buffer, nullptr);
        clear_to_color(buffer, BACKDROP);
        fps = 0;
        frame_count = 0;
    }

    // Reads the position back, because the tests expect these exact numbers in the status text. A
    // failure is recorded but returns only from this helper, so the calling test goes on.
    static void point_at(int x, int y)
    {
        position_mouse(x, y);
        ASSERT_EQ(mouse_x, x);
        ASSERT_EQ(mouse_y, y);
    }

    // Copies the bitmap row by row, so pixel (x, y) is at y * SCREEN_W_PX + x, the layout that
    // goes to e2e::text_at together with the width.
    static std::vector<uint16_t> pixels(BITMAP *bmp)
    {
        std::vector<uint16_t> px(SCREEN_W_PX * SCREEN_H_PX);
        for (int y = 0; y < SCREEN_H_PX; ++y)
            for (int x = 0; x < SCREEN_W_PX; ++x)
                px[y * SCREEN_W_PX + x] = uint16_t(getpixel(bmp, x, y));
        return px;
    }

    // Looks at the buffer, not the screen, so the mouse pointer cannot cover the letters.
    static bool printed(int x, int y, const std::string &text)
    {
        return e2e::text_at(pixels(buffer), SCREEN_W_PX, x, y, text, LIGHT);
    }

    // A pixel that the first glyph of text sets, as an offset from where the text starts.
    static std::pair<int, int> first_inked(const std::string &text)
    {
        // The glyph is drawn in colour 1 on a bitmap cleared to 0, so any pixel equal to 1 is ink.
        // The scan goes row by row and both loops stop at the first hit. A glyph without ink would
        // give (-1, -1).
        BITMAP *glyph = create_bitmap(8, 8);
        clear(glyph);
        textout_ex(glyph, font, text.substr(0, 1).c_str(), 0, 0, 1, -1);
        std::pair<int, int> at{-1, -1};
        for (int y = 0; y < 8 && at.first < 0; ++y)
            for (int x = 0; x < 8 && at.first < 0; ++x)
                if (getpixel(glyph, x, y) == 1)
                    at = {x, y};
        destroy_bitmap(glyph);
        return at;
    }
};

// Builds the expected status line, with two spaces between its parts and the colour in decimal:
// BACKDROP, 0x1234, reads as 4660.
std::string mouse_line(int x, int y, int colour)
{
    return "mouse_x: " + std::to_string(x) + "  mouse_y: " + std::to_string(y) +
           "  mouse_color: " + std::to_string(colour);
}

TEST_F(present, DrawsTheThreeTextsInPlace)
{
    fps = 37;
    point_at(300, 200);
    present_frame();
    EXPECT_TRUE(printed(0, 470, "Version 0.58"));
    EXPECT_TRUE(printed(165, 460, mouse_line(300, 200, BACKDROP)));
    EXPECT_TRUE(printed(165, 470, "FRAMES PER SECOND: 37"));
}

TEST_F(present, SamplesAfterTheVersionTextBeforeTheOthers)
{
    struct sample_case {
        const char *where;
        int x, y;
        int colour;
    };
    // The offsets are taken from the font itself, so the pointer lands exactly on a letter's ink
    // and not on a gap, where the backdrop would be read in either case.
    const auto version = first_inked("Version");
    const auto mouse_text = first_inked("mouse_x");
    const auto fps_text = first_inked("FRAMES");
    // Over the version text the pointer reads the letter's colour, so that text is already drawn
    // when the sample is taken. Over the other two texts it still reads the backdrop, so they are
    // drawn afterwards.
    const sample_case cases[] = {
        {"empty place", 300, 200, BACKDROP},
        {"version text", version.first, 470 + version.second, LIGHT},
        {"mouse text", 165 + mouse_text.first, 460 + mouse_text.second, BACKDROP},
        {"frame-rate text", 165 + fps_text.first, 470 + fps_text.second, BACKDROP},
    };
    for (const sample_case &c : cases) {
        // Each case needs a fresh frame: ink left by the previous call would lie under the pointer
        // and be sampled as LIGHT instead of the backdrop.
        clear_to_color(buffer, BACKDROP);
        point_at(c.x, c.y);
        present_frame();
        EXPECT_TRUE(printed(165, 460, mouse_line(c.x, c.y, c.colour))) << c.where;
    }
}

TEST_F(present, ClearedFrameReportsBlack)
{
    clear(buffer);
    point_at(300, 200);
    present_frame();
    EXPECT_TRUE(printed(165, 460, mouse_line(300, 200, 0)));
}

TEST_F(present, PointerReachesTheScreenButNotTheBuffer)
{
    // The box covers x 300 to 309 and y 200 to 215, well above the texts, which start at y 460.
    // Any pixel in it that is not backdrop must come from the pointer.
    constexpr int X = 300, Y = 200, POINTER_W = 10, POINTER_H = 16;
    point_at(X, Y);
    present_frame();
    int on_screen = 0, in_buffer = 0;
    for (int y = Y; y < Y + POINTER_H; ++y)
        for (int x = X; x < X + POINTER_W; ++x) {
            on_screen += getpixel(screen, x, y) != BACKDROP;
            in_buffer += getpixel(buffer, x, y) != BACKDROP;
        }
    EXPECT_GT(on_screen, 0);
    EXPECT_EQ(in_buffer, 0);
    // Also shows that the frame itself was copied to the screen, not just the pointer drawn there.
    EXPECT_EQ(e2e::text_at(pixels(screen), SCREEN_W_PX, 0, 470, "Version 0.58", LIGHT), true);
}

TEST_F(present, CountsEveryCallEvenWithoutANewFrame)
{
    point_at(300, 200);
    // SetUp put frame_count at 0 and the buffer is not cleared between the calls, so the count
    // must rise by one per call, to 1, 2 and 3, though nothing new was composed.
    for (int calls = 1; calls <= 3; ++calls) {
        present_frame();
        EXPECT_EQ(frame_count, calls);
    }
    // The texts lie over their own earlier copies and still read the same.
    EXPECT_TRUE(printed(0, 470, "Version 0.58"));
}

// ---------------------------------------------------------------- command line

struct command_line_case {
    const char *name;
    std::vector<const char *> args;  // after the program's name
    run_request request;
    const char *map_file;
    const char *problem;  // part of the message, for a refusal
};
NAMED_ROW_PRINTER(command_line_case)

class command_lines : public ::testing::TestWithParam<command_line_case> {};

TEST_P(command_lines, ParseAsTheUsageSays)
{
    const command_line_case &c = GetParam();
    // The program's name takes the first place, as in main, and is included in the count. Unlike
    // main's argv, the list has no null pointer at its end, so the parser has only the count to go
    // by.
    std::vector<const char *> argv = {"tessarn"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const command_line line = parse_command_line(int(argv.size()), argv.data());
    EXPECT_EQ(line.request, c.request);
    EXPECT_EQ(line.map_file, c.map_file);
    EXPECT_NE(line.problem.find(c.problem), std::string::npos) << line.problem;
}

// A map name is kept beside a help request, but a usage error leaves it empty: with two maps not
// even the first is reported. After -- a leading dash is part of the name.
INSTANTIATE_TEST_SUITE_P(rows, command_lines, ::testing::Values(
    command_line_case{"nothing", {}, run_request::edit, "", ""},
    command_line_case{"a map", {"level3.map"}, run_request::edit, "level3.map", ""},
    command_line_case{"a map in a folder", {"maps/a b.map"}, run_request::edit, "maps/a b.map", ""},
    command_line_case{"help", {"--help"}, run_request::help, "", ""},
    command_line_case{"short help", {"-h"}, run_request::help, "", ""},
    command_line_case{"version", {"--version"}, run_request::version, "", ""},
    command_line_case{"help before a map", {"--help", "x.map"}, run_request::help, "x.map", ""},
    command_line_case{"a dash-named map after --", {"--", "-odd.map"}, run_request::edit, "-odd.map", ""},
    command_line_case{"a lone dash is a name", {"-"}, run_request::edit, "-", ""},
    command_line_case{"unknown option", {"--fast"}, run_request::usage_error, "", "unknown option --fast"},
    command_line_case{"two maps", {"a.map", "b.map"}, run_request::usage_error, "", "only one map file"},
    command_line_case{"empty name", {""}, run_request::usage_error, "", "empty"}),
    row_name());

// --scale takes 1 to 4 or auto; anything else is refused with the option
// and the value named, and the run ends with the usage error's code.
struct scale_option_case {
    const char *name;
    std::vector<const char *> args;
    int scale;            // when taken
    const char *problem;  // part of the message, for a refusal; empty when taken
};
NAMED_ROW_PRINTER(scale_option_case)

class scale_options : public ::testing::TestWithParam<scale_option_case> {};

TEST_P(scale_options, TakeAWholeScaleOrAutoAndRefuseTheRest)
{
    const scale_option_case &c = GetParam();
    std::vector<const char *> argv = {"tessarn"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const command_line line = parse_command_line(int(argv.size()), argv.data());
    // Rows without a problem end here, with the scale checked. The rest covers refusals only,
    // where the row's scale is not looked at.
    if (*c.problem == '\0') {
        EXPECT_EQ(line.request, run_request::edit) << line.problem;
        EXPECT_EQ(line.scale, c.scale);
        return;
    }
    EXPECT_EQ(line.request, run_request::usage_error);
    EXPECT_NE(line.problem.find(c.problem), std::string::npos) << line.problem;
    // The capture surrounds just the answering call, so the text compared below is what that call
    // wrote, with the program's name in front of the parser's message.
    testing::internal::CaptureStderr();
    EXPECT_EQ(answer_without_editing(line), 2);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("tessarn: " + line.problem), std::string::npos) << printed;
}

// 0 and 5 lie just outside the range on either side, and 2x shows that a valid first digit is not
// enough.
INSTANTIATE_TEST_SUITE_P(rows, scale_options, ::testing::Values(
    scale_option_case{"none is 1", {}, 1, ""},
    scale_option_case{"1", {"--scale", "1"}, 1, ""},
    scale_option_case{"2 before a map", {"--scale", "2", "a.map"}, 2, ""},
    scale_option_case{"4 after a map", {"a.map", "--scale", "4"}, 4, ""},
    scale_option_case{"auto", {"--scale", "auto"}, SCALE_AUTO, ""},
    scale_option_case{"0", {"--scale", "0"}, 0, "--scale 0: the value must be a whole number from 1 to 4, or auto"},
    scale_option_case{"5", {"--scale", "5"}, 0, "--scale 5: the value must be"},
    scale_option_case{"garbage", {"--scale", "big"}, 0, "--scale big: the value must be"},
    scale_option_case{"a digit and more", {"--scale", "2x"}, 0, "--scale 2x: the value must be"},
    scale_option_case{"empty", {"--scale", ""}, 0, "the value must be"},
    scale_option_case{"no value", {"--scale"}, 0, "--scale needs a value"}),
    row_name());

// Every pixel of the source becomes an n x n block of the enlargement, and
// nothing past the enlarged size is written.
TEST(frame_scale, EveryPixelBecomesABlock)
{
    // The present tests start the library in this same process, so it is installed here only if no
    // system driver is active yet.
    if (!system_driver)  // memory bitmaps only: any library start will do
        install_allegro(SYSTEM_NONE, &errno, std::atexit);
    // The 65 source pixels get the distinct values 0x1000 to 0x1040, so a misplaced one is
    // noticed. MARK lies outside that range. Width and height differ, so a mix-up of the two would
    // show as well.
    constexpr int W = 13, H = 5, MARK = 0x0bad;
    BITMAP *src = create_bitmap_ex(16, W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            putpixel(src, x, y, 0x1000 + y * W + x);
    for (int n = 1; n <= MAX_FRAME_SCALE; ++n) {
        // One spare column and one spare row hold the mark; a write past the enlarged size changes
        // them.
        BITMAP *dst = create_bitmap_ex(16, W * n + 1, H * n + 1);
        clear_to_color(dst, MARK);
        scale_frame(src, dst, n);
        int wrong = 0;
        for (int y = 0; y < dst->h; ++y)
            for (int x = 0; x < dst->w; ++x) {
                const bool inside = x < W * n && y < H * n;
                // Division maps a target pixel back to its source. At scale 3, target (7, 4) comes
                // from source (2, 1), whose value is 0x1000 + 1 * 13 + 2 = 0x100f.
                wrong += getpixel(dst, x, y) != (inside ? getpixel(src, x / n, y / n) : MARK);
            }
        EXPECT_EQ(wrong, 0) << "scale " << n;
        destroy_bitmap(dst);
    }
    destroy_bitmap(src);
}

// ---------------------------------------------------------------- the tile set drawn

struct tile_set_case {
    const char *name;
    std::vector<std::pair<std::string, std::string>> properties;  // on object 0
    // 0 stands for no sheet layout, as when the record is absent or does not read.
    int sheet_columns;       // the palette's, once the set is used
    std::string described;   // a part of the console's line on it, "" for no line
};
NAMED_ROW_PRINTER(tile_set_case)

class tile_sets : public temp_folder, public ::testing::WithParamInterface<tile_set_case> {
protected:
    // The column count is a global that use_tile_set changes, so it is cleared before the base
    // class leaves and removes the folder.
    void TearDown() override
    {
        tiles_sheet_columns = 0;
        temp_folder::TearDown();
    }
};

// The sheet's record of a tile.dat cut from a 20 x 3 PNG, as tessarn-map tiles import writes it.
std::vector<std::pair<std::string, std::string>> record_of_20_columns()
{
    // The numbers have to agree with each other: 20 columns of 40 pixels make the width of 800,
    // and 3 rows the height of 120.
    tileset_record r;
    r.columns = 20, r.rows = 3, r.source = "sheet.png", r.tile_w = r.tile_h = 40;
    r.image_w = 800, r.image_h = 120;
    std::vector<std::pair<std::string, std::string>> named;
    // An id packs four characters into one number, the first in the highest byte. Shifting by 24,
    // 16, 8 and 0 turns 0x54434f4c back into TCOL, the form in which the table names its
    // properties.
    for (const datafile_property &p : tileset_record_properties(r))
        named.push_back({{char(p.id >> 24), char(p.id >> 16), char(p.id >> 8), char(p.id)}, p.text});
    return named;
}

TEST_P(tile_sets, LayTheirSheetOutOrSayWhyNot)
{
    start_allegro_without_display();
    std::vector<hostile::bytes> first;
    // The record's properties go in front of the first tile's bitmap chunk, so they belong to
    // object 0. The second object is a plain tile without any.
    for (const auto &[id, value] : GetParam().properties)
        first.push_back(hostile::property(id, value));
    first.push_back(hostile::chunk("BMP ", hostile::flat_tile(0x1234)));
    write_bytes("tile.dat", hostile::unpacked_file(hostile::objects(2, {hostile::join(first),
                                                                          hostile::chunk("BMP ", hostile::flat_tile(0x4321))})));
    std::string problem;
    const tile_set set = load_tile_set("tile.dat", problem);
    ASSERT_NE(set.data, nullptr) << problem;
    // Keeps the tiles in use before this test so that they can be put back at the end.
    DATAFILE *usual = tiles_data;
    tiles_data = nullptr;  // use_tile_set frees the set drawn before, which is not this test's
    use_tile_set(set);
    EXPECT_EQ(tiles_sheet_columns, GetParam().sheet_columns);
    const std::string line = describe_tile_set("tile.dat", set);
    // Searching for an empty text succeeds in any string, so a row that expects no line needs an
    // exact comparison.
    if (GetParam().described.empty()) {
        EXPECT_EQ(line, "");
    } else {
        EXPECT_NE(line.find(GetParam().described), std::string::npos) << line;
    }
    // The earlier tiles and their prepared images are put back first, and only then is the test's
    // own datafile freed, so the globals are not left pointing into released memory.
    tiles_data = usual;
    prepare_tile_images(usual);
    unload_datafile(set.data);
}

// An unreadable record does not stop the tiles from loading. The column count stays 0, and the
// message gives both the reason and the layout used instead.
INSTANTIATE_TEST_SUITE_P(rows, tile_sets, ::testing::Values(
    tile_set_case{"no record", {}, 0, ""},
    tile_set_case{"a sheet of 20 columns", record_of_20_columns(), 20,
                  "tile.dat: cut from sheet.png, 20 columns x 3 rows of 40 x 40 cells"},
    tile_set_case{"a record that does not read", {{"TCOL", "many"}}, 0,
                  "the record of its sheet does not read (the tileset's kind is missing); the palette lays the "
                  "tiles out 26 to a row"}),
    row_name());

struct title_case {
    const char *name;
    const char *path;
    bool unsaved;
    const char *title;
};
NAMED_ROW_PRINTER(title_case)

class window_title : public ::testing::TestWithParam<title_case> {};

TEST_P(window_title, NamesTheLevelWithAStarWhileUnsaved)
{
    EXPECT_EQ(level_title(GetParam().path, GetParam().unsaved), GetParam().title);
}

// The star follows the file name directly, before the program's name, and folders are dropped. In
// the last row the input holds one control byte, while the expected title spells it out as a
// backslash, an x and two digits.
INSTANTIATE_TEST_SUITE_P(
    rows, window_title,
    ::testing::Values(title_case{"saved", "vexa00.map", false, "vexa00.map - TESSARN-16BIT"},
                      title_case{"unsaved", "vexa00.map", true, "vexa00.map* - TESSARN-16BIT"},
                      title_case{"in a folder, by its name alone", "levels/cave.map", false, "cave.map - TESSARN-16BIT"},
                      title_case{"a control character shown escaped", "a\x1b.map", true, "a\\x1b.map* - TESSARN-16BIT"}),
    row_name{});

}  // namespace
