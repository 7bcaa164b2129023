// Start-up through both key waits, the first frame and the ways a run ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/e2e_harness.h"
#include "tests/hostile_datafiles.h"
#include "tests/named_rows.h"

using namespace std::chrono_literals;

namespace {

constexpr uint16_t LIGHT_GREY = 0xf7be;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector, which
// replacing() would treat as a datafile to leave out.
std::vector<uint8_t> default_datafile(const std::string &name)
{
    std::ifstream in(std::string(TESSARN_DATA_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> bytes(const std::string &text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The prompt is the seventh start-up line, at y 60, below the six lines at y 0 to 50. Waiting for
// it gives a picture in which those can be checked too.
bool prompt_drawn(const e2e::screen_image &s) { return s.text_at(0, 60, "press any key..."); }

}  // namespace

// Goes through the start by hand with start_process(), since start_to_first_frame() would leave no
// chance to look at the screen between the two key waits.
TEST(e2e_spine, BannerThenStartUpLinesThenFirstFrame)
{
    e2e::editor_run run;
    ASSERT_TRUE(run.start_process());
    ASSERT_TRUE(run.wait_console("Press a key to start", 15s)) << run.console();
    EXPECT_NE(run.console().find("Vaskora TESSARN-16BIT\r\nwritten by "), std::string::npos) << run.console();
    EXPECT_NE(run.console().find("\r\nGFX by "), std::string::npos) << run.console();
    EXPECT_NE(run.console().find("Press a key to start\r\n\r\n"), std::string::npos) << run.console();

    // The pointer is placed before the start goes on, so that the first frame's status line can be
    // expected to read 320 and 240.
    run.move(320, 240);
    // The first wait is answered on the console, the second one further down by a key tapped in
    // the window.
    run.console_key();
    e2e::screen_image lines;
    ASSERT_TRUE(run.wait_screen(prompt_drawn, 20s, &lines)) << run.console();
    lines.save_png(::testing::TempDir() + "e2e_startup_lines.png");
    EXPECT_TRUE(lines.text_at(0, 0, "initialising "));
    // "initialising " is 13 characters of 8 pixels, so whatever follows it starts at x 104.
    // Counting lit pixels from there to the right edge shows that a name is drawn without fixing
    // which one.
    EXPECT_GT(lines.count(13 * 8, 0, 639, 7, LIGHT_GREY), 0) << "the library's name follows";
    const char *const later[] = {"initialising timer", "initialising mouse", "initialising keyboard",
                                 "loading datafiles",
                                 "I am not responsible for any damage, which may be caused by this software!!"};
    // Line i stands at y 10 * (i + 1): the timer at 10, the disclaimer at 50, just above the
    // prompt at 60.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(lines.text_at(0, 10 * (i + 1), later[i])) << later[i];

    run.tap(XK_space);
    e2e::screen_image frame;
    ASSERT_TRUE(run.wait_screen([](const e2e::screen_image &s) { return s.text_at(0, 470, "Version 0.58"); },
                                20s, &frame));
    // The version text can be on the screen before the pointer's position is, so this waits for a
    // later picture. A timeout does not end the test here; the check of the same text below
    // decides.
    run.wait_screen([](const e2e::screen_image &s) { return s.text_at(165, 460, "mouse_x: 320  mouse_y: 240  "); },
                    5s, &frame);
    frame.save_png(::testing::TempDir() + "e2e_first_frame.png");
    // Rows 60 to 67 held the prompt, so one light grey pixel left there means the screen was not
    // cleared.
    EXPECT_EQ(frame.count(0, 60, 639, 67, LIGHT_GREY), 0) << "the start-up lines are gone";
    EXPECT_TRUE(frame.text_at(165, 460, "mouse_x: 320  mouse_y: 240  mouse_color: "));
    EXPECT_TRUE(frame.text_at(165, 470, "FRAMES PER SECOND: "));
    EXPECT_EQ(run.quit_with_escape(), 0);
}

// vexa00.map is the file a save writes when no level is named, so its absence shows that leaving
// did not save.
TEST(e2e_spine, EscapeEndsWithoutSaving)
{
    e2e::editor_run run;
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    EXPECT_EQ(run.quit_with_escape(), 0);
    EXPECT_FALSE(run.file_exists("vexa00.map"));
}

// Closing the window must end the run with code 0 and no saved map, the same result as Escape.
TEST(e2e_spine, WindowCloseButtonEndsLikeEscape)
{
    e2e::editor_run run;
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    run.close_window();
    EXPECT_EQ(run.wait_exit(std::chrono::seconds(10)), 0) << run.console();
    EXPECT_FALSE(run.file_exists("vexa00.map"));
}

// One start that must fail: the options that provoke it, and the exit code and console text
// expected. A row without a detail has only its message checked.
struct failed_start {
    const char *name;
    e2e::run_options options;
    int exit_code;
    const char *message;
    std::string detail = "";  // a part of the reason on the line after the message, if any
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// failed_start. Without it, a failing row would be printed as raw bytes.
void PrintTo(const failed_start &c, std::ostream *os) { *os << c.name; }

class e2e_failed_start : public ::testing::TestWithParam<failed_start> {};

// Only the console key is pressed, because each of these runs must end before the wait for a key
// in the window.
TEST_P(e2e_failed_start, EndsWithCodeAndMessage)
{
    e2e::editor_run run(GetParam().options);
    ASSERT_TRUE(run.start_process());
    ASSERT_TRUE(run.wait_console("Press a key to start", 15s)) << run.console();
    run.console_key();
    EXPECT_EQ(run.wait_exit(30s), GetParam().exit_code) << run.console();
    EXPECT_NE(run.console().find(GetParam().message), std::string::npos) << run.console();
    if (!GetParam().detail.empty()) {
        // Takes the line after the message: from past the "\r\n" that ends the message's line up
        // to the next '\r', or to the end of the text if there is none. If the message is missing,
        // both searches give npos and the assertion stops the test before substr is reached.
        const std::string console = run.console();
        const size_t at = console.find(GetParam().message), end = console.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << console;
        const size_t from = end + 2;
        const std::string next_line = console.substr(from, console.find('\r', from) - from);
        EXPECT_NE(next_line.find(GetParam().detail), std::string::npos) << console;
    }
    EXPECT_FALSE(run.file_exists("vexa00.map"));
}

// With no name given, the editor must report that DISPLAY is not set; with a name such as ":987",
// that the server cannot be reached.
static e2e::run_options without_display(const std::string &display_name = "")
{
    e2e::run_options o;
    o.with_display = false;
    o.display_name = display_name;
    return o;
}

// The default datafile of that name left out, and content put there instead
// unless it is empty.
static e2e::run_options replacing(const std::string &datafile, std::vector<uint8_t> content)
{
    // Any name other than tile.dat switches off the copy of the editor's art, so pass only
    // tile.dat or tesar.dat.
    e2e::run_options o;
    (datafile == "tile.dat" ? o.copy_tiles : o.copy_editor_art) = false;
    if (!content.empty())
        o.files.push_back({datafile, std::move(content)});
    return o;
}

static std::vector<uint8_t> cut_default(const std::string &name, size_t size)
{
    std::vector<uint8_t> whole = default_datafile(name);
    // The smaller of the two sizes is used because resize() would pad a shorter file with zeros
    // instead of cutting it.
    whole.resize(std::min(whole.size(), size));
    return whole;
}

// The content of one row of the hostile datafile table.
static const hostile::datafile_case &hostile_row(const std::string &name)
{
    // The table is static because callers get a reference into it; it is built on the first call
    // and lives until the program ends.
    static const std::vector<hostile::datafile_case> rows = hostile::datafile_cases();
    for (const hostile::datafile_case &row : rows)
        if (row.name == name)
            return row;
    // A misspelt row name stops the building of the test cases instead of turning into a run with
    // the wrong content.
    throw std::runtime_error("no hostile datafile " + name);
}

// The named damage put in place of a default datafile, and the message and reason it must give.
static failed_start hostile_start(const char *test, const std::string &datafile, const std::string &row)
{
    // The row supplies the bytes and the expected reason, while the datafile picks the message.
    // That lets one row serve both files, as "no end marker" does.
    const hostile::datafile_case &c = hostile_row(row);
    return {test, replacing(datafile, c.content), 56, datafile == "tile.dat" ? "Error loading datafile tile.dat"
                                                                             : "Error loading datafile tesar.dat",
            c.problem};
}

static failed_start special_start(const char *test, const std::string &datafile, bool fifo, const std::string &detail)
{
    // Empty content only switches off the default copy, which leaves the name free for the FIFO or
    // folder created under it.
    e2e::run_options o = replacing(datafile, {});
    (fifo ? o.fifos : o.folders).push_back(datafile);
    return {test, o, 56, datafile == "tile.dat" ? "Error loading datafile tile.dat" : "Error loading datafile tesar.dat",
            detail};
}

// Damaged and hostile datafiles: refused by our check before the library's
// loader, which would crash or hang on each of them.
INSTANTIATE_TEST_SUITE_P(
    hostile, e2e_failed_start,
    ::testing::Values(
        failed_start{"TilesHalfCopied", replacing("tile.dat", cut_default("tile.dat", 84246)), 56,
                     "Error loading datafile tile.dat", "tile.dat: object 25: chunk of 3206 bytes runs past the end"},
        failed_start{"EditorArtHalfCopied", replacing("tesar.dat", cut_default("tesar.dat", 20000)), 56,
                     "Error loading datafile tesar.dat", "tesar.dat: object 1: chunk of"},
        hostile_start("TilesCutInAProperty", "tile.dat", "cut in a property"),
        hostile_start("TilesAnnounceMoreObjects", "tile.dat", "more objects announced than present"),
        hostile_start("TilesPixelBytesOverflow", "tile.dat", "pixel bytes overflow"),
        hostile_start("TilesUnknownDepth", "tile.dat", "unknown colour depth"),
        hostile_start("TilesPackedBodyEndsEarly", "tile.dat", "packed body ends early"),
        hostile_start("TilesPackedBodyReadsUnwritten", "tile.dat", "packed body reads unwritten bytes"),
        hostile_start("TilesNestedTooDeep", "tile.dat", "nested a thousand deep"),
        hostile_start("TilesChunkSizesLie", "tile.dat", "chunk sizes disagree"),
        hostile_start("TilesNoEndMarker", "tile.dat", "no end marker"),
        hostile_start("EditorArtNoEndMarker", "tesar.dat", "no end marker"),
        special_start("TilesFifo", "tile.dat", true, "tile.dat is a FIFO, not a regular file"),
        special_start("EditorArtFifo", "tesar.dat", true, "tesar.dat is a FIFO, not a regular file"),
        special_start("TilesFolder", "tile.dat", false, "tile.dat is a folder, not a regular file")),
    [](const ::testing::TestParamInfo<failed_start> &info) { return std::string(info.param.name); });

// A datafile that passes the check but whose objects 1 to 51 are no
// usable tiles: the editor starts, and draws those tiles as the placeholder.
TEST(e2e_spine, TilesThatAreNoImagesDrawThePlaceholder)
{
    using namespace hostile;
    // Object 0 is a real tile, so the start has something to draw. Objects 1 to 51 take turns by n
    // % 3: 1 is plain data, 2 is a 3 x 2 bitmap, 3 is an empty nested datafile, and so on. The
    // type is written hostile::bytes because plain bytes would also match the helper function
    // above.
    std::vector<hostile::bytes> list = {chunk("BMP ", flat_tile(0x4208))};
    for (int n = 1; n < 52; ++n)
        list.push_back(n % 3 == 0   ? chunk("FILE", objects(0, {}))
                       : n % 3 == 1 ? chunk("DATA", text("no image"))
                                    : chunk("BMP ", bitmap_body(16, 3, 2)));
    // The announced count of 52 must equal the list's length, one real tile and 51 others, or the
    // file would be refused instead of opened.
    e2e::run_options o = replacing("tile.dat", unpacked_file(objects(52, list)));
    e2e::editor_run run(o);
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    // The tile preview covers x 34 to 73 and y 25 to 64, 40 x 40 pixels. More than 100 of those
    // 1600 in the placeholder's colour count as the placeholder.
    const auto preview_placeholder = [](const e2e::screen_image &s) { return s.count(34, 25, 73, 64, 0xf81f) > 100; };
    EXPECT_FALSE(preview_placeholder(run.screenshot())) << "tile 0 is a real image";
    // This key steps from tile 0 to tile 1, the plain data object. The check before it proves that
    // the colour was not in the preview already.
    run.tap(XK_a);
    EXPECT_TRUE(run.wait_screen(preview_placeholder, 10s)) << "the next tile shows the placeholder";
    EXPECT_EQ(run.quit_with_escape(), 0);
}

// The row names become part of the test names as they stand, so they must be unique and hold only
// letters and digits. Display failures end with 51, datafile failures with 56.
INSTANTIATE_TEST_SUITE_P(
    cases, e2e_failed_start,
    ::testing::Values(
        failed_start{"NoDisplay", without_display(), 51, "Error initialising Allegro",
                     "No X display could be opened: DISPLAY is not set"},
        failed_start{"DisplayOfNoServer", without_display(":987"), 51, "Error initialising Allegro",
                     "No X display could be opened: the X server DISPLAY names cannot be reached"},
        failed_start{"NoTiles", replacing("tile.dat", {}), 56, "Error loading datafile tile.dat"},
        failed_start{"TilesNotADatafile", replacing("tile.dat", bytes("no datafile here")), 56,
                     "Error loading datafile tile.dat"},
        // A real datafile, but its 40 x 40 images are too small for the notice box and panel.
        failed_start{"EditorArtTooSmall", replacing("tesar.dat", default_datafile("tile.dat")), 56,
                     "Error loading datafile tesar.dat"}),
    [](const ::testing::TestParamInfo<failed_start> &info) { return std::string(info.param.name); });

// The program's own datafiles, found beside the binary, stand in for those
// a folder lacks: the editor's art always, the tiles for a level named with
// none beside it or in the current folder. The console names the tiles used.
struct own_data_case {
    const char *name;
    e2e::run_options options;
    std::string tiles;  // the tile datafile the console names
};
NAMED_ROW_PRINTER(own_data_case)

class e2e_own_data : public ::testing::TestWithParam<own_data_case> {};

TEST_P(e2e_own_data, StartsWithTheProgramsOwn)
{
    e2e::editor_run run(GetParam().options);
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    // The text before the name and the line end after it pin the whole name: an expected
    // "tile.dat" cannot match a longer path that ends the same way.
    EXPECT_NE(run.console().find("Drawing the 80 tiles of " + GetParam().tiles + "\r\n"), std::string::npos)
        << run.console();
    EXPECT_EQ(run.quit_with_escape(), 0);
}

// Only the folder A is made, without a level.map in it. The run must still reach its first frame,
// with tiles from neither A nor the current folder.
static e2e::run_options level_without_tiles()
{
    e2e::run_options o = replacing("tile.dat", {});
    o.folders = {"A"};
    o.args = {"A/level.map"};
    return o;
}

// The path is compared as text with what the console prints, so links and ".." are resolved first.
// canonical() throws if the folder does not exist.
static std::string program_tiles()
{
    return (std::filesystem::canonical(TESSARN_DATA_DIR) / "tile.dat").string();
}

INSTANTIATE_TEST_SUITE_P(cases, e2e_own_data, ::testing::Values(
    own_data_case{"no tesar.dat here", replacing("tesar.dat", {}), "tile.dat"},
    own_data_case{"a level with no tile.dat beside it or here", level_without_tiles(), program_tiles()}),
    row_name());

// A copy of the editor in a folder of its own, with no data of the
// program's beside it: a datafile the run's folder lacks is found nowhere,
// and the message names every place it was looked for.
struct nowhere_case {
    const char *name;
    // Whether the run's own folder gets each default datafile; each row leaves out just one, so
    // that the message can only be about that one.
    bool tiles_here, art_here;
    std::vector<std::string> args;
    const char *message;
    std::string detail;  // with P for the copy's prefix
};
NAMED_ROW_PRINTER(nowhere_case)

class e2e_datafile_nowhere : public ::testing::TestWithParam<nowhere_case> {
protected:
    // mkdtemp() writes the unique name over the X's, which is why pattern is a local array and not
    // a pointer to a literal. The binary goes into bin, so the places it searches, share/tessarn
    // and bin/data under the prefix, do not exist.
    void SetUp() override
    {
        char pattern[] = "/tmp/tessarn-copy-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        prefix = pattern;
        std::filesystem::create_directory(prefix + "/bin");
        std::filesystem::copy_file(TESSARN_BINARY, prefix + "/bin/tessarn");
    }
    // Removes the copied binary with its whole folder, also after a failed test.
    void TearDown() override { std::filesystem::remove_all(prefix); }
    std::string prefix;
};

TEST_P(e2e_datafile_nowhere, EndsNamingWhereItLooked)
{
    const nowhere_case &c = GetParam();
    e2e::run_options o;
    o.binary = prefix + "/bin/tessarn";
    o.copy_tiles = c.tiles_here;
    o.copy_editor_art = c.art_here;
    o.folders = {"A"};
    o.args = c.args;
    e2e::editor_run run(o);
    ASSERT_TRUE(run.start_process());
    ASSERT_TRUE(run.wait_console("Press a key to start", 15s)) << run.console();
    run.console_key();
    EXPECT_EQ(run.wait_exit(30s), 56) << run.console();
    // Only the letter P is replaced and its slash stays: "P/bin/data" becomes the temporary
    // folder's path followed by "/bin/data". The search goes on at that slash.
    std::string detail = c.detail;
    // From past each replacement, since the prefix itself may end in "P".
    for (size_t at = 0; (at = detail.find("P/", at)) != std::string::npos; at += prefix.size())
        detail.replace(at, 1, prefix);
    // The reason must be the complete line right after the message, not just part of it as in
    // e2e_failed_start, so an extra or missing place fails.
    EXPECT_NE(run.console().find(std::string(c.message) + "\r\n" + detail + "\r\n"), std::string::npos)
        << run.console();
}

// Without a level there are two places to name, the current folder and the program's data. A level
// in A adds its own folder in front of them.
INSTANTIATE_TEST_SUITE_P(cases, e2e_datafile_nowhere, ::testing::Values(
    nowhere_case{"no tesar.dat", true, false, {}, "Error loading datafile tesar.dat",
                 "there is no tesar.dat in the current folder or in the program's data (P/share/tessarn or P/bin/data)"},
    nowhere_case{"no tile.dat for a level", false, true, {"A/level.map"}, "Error loading datafile tile.dat",
                 "there is no tile.dat beside the level (in A), in the current folder or in the program's data "
                 "(P/share/tessarn or P/bin/data)"}),
    row_name());
