// Nothing lost: the real editor killed, ended, run twice on one folder and
// left by its X server, then started again to offer and bring back what it
// kept; and the backups its saves leave. Read back through the radar,
// whose pixels are the map's tile numbers.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"
#include "tests/recovery_fixture.h"

namespace {

using namespace recovery_e2e;

TEST_F(Recovery, AKilledRunIsOfferedUntilRBringsItBackWithItsSteps)
{
    cells first, second;
    {
        auto run = start();
        first = stroke(*run, 15, 12, 18);
        run->settle(PAST_THE_JOURNAL);
        second = stroke(*run, 18, 12, 18);
        ASSERT_NE(first, second);
        run->settle(PAST_THE_JOURNAL);
        run->send_signal(SIGKILL);
        ASSERT_EQ(run->wait_exit(5s), 128 + SIGKILL);
    }
    {
        auto run = start(' ');
        const std::string banner = run->console();
        EXPECT_NE(banner.find("Kept from a run that ended without a save: 2 steps"), std::string::npos) << banner;
        EXPECT_NE(banner.find("in vexa00.map.journal. R brings them back\r\nPress a key to start"), std::string::npos)
            << banner;
        EXPECT_TRUE(shows(*run, EMPTY)) << "a space starts as ever";
        EXPECT_EQ(run->quit_with_escape(), 0);
    }
    auto run = start('r');
    EXPECT_NE(run->console().find("2 steps"), std::string::npos) << "still offered: " << run->console();
    EXPECT_TRUE(shows(*run, second)) << "R brings the map back";
    undo(*run);
    EXPECT_TRUE(shows(*run, first)) << "Ctrl+Z takes back the last stroke";
    EXPECT_EQ(run->quit_with_escape(), 0);
}

TEST_F(Recovery, EscapeKeepsTheChangeAndRAtTheNextStartBringsItBack)
{
    cells painted;
    {
        auto run = start();
        painted = stroke(*run, 10, 5, 9);
        EXPECT_EQ(run->quit_with_escape(), 0);
        EXPECT_NE(run->console().find("kept in vexa00.map.unsaved"), std::string::npos) << run->console();
    }
    auto run = start('R');
    EXPECT_NE(run->console().find("vexa00.map.unsaved holds changes not saved in an earlier run\r\nKept from a run"),
              std::string::npos)
        << run->console();
    EXPECT_TRUE(shows(*run, painted));
    EXPECT_EQ(run->quit_with_escape(), 0);
}

// The editor starts empty even when the map file exists: the first save
// replaces a map that was never loaded, and the backups keep it.
TEST_F(Recovery, ThreeSavesKeepTheFirstMapAndEachReplacedOneAsBackups)
{
    std::vector<uint8_t> first_map(RECORD_HEAD + 2 * MAP_CELL_COUNT, 7);
    {
        std::ofstream(folder + "/" + MAP_FILE, std::ios::binary)
            .write(reinterpret_cast<const char *>(first_map.data()), std::streamsize(first_map.size()));
    }
    auto run = start();
    std::vector<std::vector<uint8_t>> saved = {file(MAP_FILE)};
    for (int n = 0; n < 3; ++n) {
        stroke(*run, 10 + n, 5, 8);
        save(*run);
        saved.push_back(file(MAP_FILE));
        ASSERT_NE(saved.back(), saved[saved.size() - 2]) << "save " << n + 1 << " wrote the map";
    }
    EXPECT_EQ(run->quit_with_escape(), 0);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(file(std::string(MAP_FILE) + ".~" + std::to_string(n) + "~"), saved[3 - n]) << "backup " << n;
    EXPECT_FALSE(std::filesystem::exists(folder + "/vexa00.map.~4~"));
}

// The second editor runs on an X server of its own, since the first one
// grabs the input of its display.
TEST_F(Recovery, TwoEditorsOnOneMapEndingAtOnceKeepBothMaps)
{
    auto one = start();
    const cells first = stroke(*one, 15, 10, 16);
    e2e::run_options options;
    options.folder = folder;
    options.display = 1;
    auto two = std::make_unique<e2e::editor_run>(options);
    ASSERT_TRUE(two->start_to_first_frame()) << two->console();
    EXPECT_NE(two->console().find("Another editor is running on vexa00.map (its journal is vexa00.map.journal); this "
                                  "run keeps its own changes in vexa00.map.journal.2 and vexa00.map.unsaved.2"),
              std::string::npos)
        << two->console();
    const cells second = stroke(*two, 7, 10, 16);
    ASSERT_NE(first, second);
    one->send_signal(SIGTERM);
    two->send_signal(SIGTERM);
    EXPECT_EQ(one->wait_exit(10s), 128 + SIGTERM);
    EXPECT_EQ(two->wait_exit(10s), 128 + SIGTERM);
    EXPECT_NE(one->console().find("kept in vexa00.map.unsaved\r\n"), std::string::npos) << one->console();
    EXPECT_NE(two->console().find("kept in vexa00.map.unsaved.2\r\n"), std::string::npos) << two->console();
    const cells kept_one = file_cells(file("vexa00.map.unsaved"));
    const cells kept_two = file_cells(file("vexa00.map.unsaved.2"));
    for (int i = 0; i < MAP_CELL_COUNT; ++i)
        if (!under_frame(i)) {
            ASSERT_EQ(kept_one[i], first[i]) << "cell " << i << " of the first editor's map";
            ASSERT_EQ(kept_two[i], second[i]) << "cell " << i << " of the second editor's map";
        }
}

TEST_F(Recovery, AChangeWhenTheXServerDiesIsOfferedAtTheNextStart)
{
    cells painted;
    {
        auto run = start();
        painted = stroke(*run, 8, 3, 9);
        run->settle(PAST_THE_JOURNAL);
        e2e::kill_private_display();
        EXPECT_EQ(run->wait_exit(10s), 1) << "ends with 1, as ever" << run->console();
        EXPECT_NE(run->console().find("The display went away; the changes are kept in vexa00.map.journal"),
                  std::string::npos)
            << run->console();
    }
    auto run = start('r');
    EXPECT_NE(run->console().find("Kept from a run that ended without a save: 1 step"), std::string::npos)
        << run->console();
    EXPECT_TRUE(shows(*run, painted));
    EXPECT_EQ(run->quit_with_escape(), 0);
}

// Started from a menu there is no console: the offer is on the start-up screen.
TEST_F(Recovery, WithoutATerminalTheScreenOffersTheKeptWorkAndRBringsItBack)
{
    cells painted;
    {
        auto run = start();
        painted = stroke(*run, 12, 4, 8);
        run->settle(PAST_THE_JOURNAL);
        run->send_signal(SIGKILL);
        ASSERT_EQ(run->wait_exit(5s), 128 + SIGKILL);
    }
    e2e::run_options options;
    options.folder = folder;
    options.stdin_terminal = false;
    e2e::editor_run run(options);
    ASSERT_TRUE(run.start_process());
    run.move(REST_X, REST_Y);
    e2e::screen_image prompt;
    ASSERT_TRUE(run.wait_screen([](const e2e::screen_image &s) { return s.text_at(0, 60, "press any key..."); }, 20s,
                                &prompt))
        << run.console();
    prompt.save_png(::testing::TempDir() + "e2e_recovery_screen_offer.png");
    EXPECT_TRUE(prompt.text_at(0, 70, "R brings back 1 step kept ")) << "the offer below the prompt";
    run.tap(XK_r);
    EXPECT_TRUE(shows(run, painted));
    EXPECT_EQ(run.quit_with_escape(), 0);
}

TEST_F(Recovery, TheCloseButtonAtTheStartUpPromptEndsTheRun)
{
    auto run = launch();
    ASSERT_TRUE(run->start_process());
    ASSERT_TRUE(run->wait_console("Press a key to start", 15s)) << run->console();
    run->console_key();
    ASSERT_TRUE(run->wait_screen([](const e2e::screen_image &s) { return s.text_at(0, 60, "press any key..."); }, 20s));
    run->close_window();
    EXPECT_EQ(run->wait_exit(10s), 0) << run->console();
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + MAP_FILE));
}

// Where the copy of an ending run cannot go: the first ask to end is turned
// down with the reason on the readout line, and a second one ends the run
// with exit code 3. The map file keeps what was saved, whatever the copy's
// name leads to.
enum class ask { escape, close_button, sigterm };

struct unkept_case {
    const char *name;
    bool link_to_map;       // the copy's name a link to the map file; else a folder stands there
    ask first, second;      // the second is never made when the first ends the run
    bool cleared_between;   // the folder is gone before the second ask, so the copy is kept
    int exit_code;
    const char *reason;     // the last part of the reason, on the readout line and the console
};

void PrintTo(const unkept_case &c, std::ostream *os) { *os << c.name; }

class UnkeptCopy : public Recovery, public ::testing::WithParamInterface<unkept_case> {
protected:
    static void make(e2e::editor_run &run, ask how)
    {
        if (how == ask::escape)
            run.tap(XK_Escape);
        else if (how == ask::close_button)
            run.close_window();
        else
            run.send_signal(SIGTERM);
    }
};

const char UNKEPT_READOUT[] = "Copy not kept, Esc ends: ";

TEST_P(UnkeptCopy, TheFirstAskIsTurnedDownAndTheMapFileKept)
{
    const unkept_case &c = GetParam();
    auto run = start();
    stroke(*run, 10, 5, 9);
    save(*run);
    const std::vector<uint8_t> saved = file(MAP_FILE);
    const cells painted = stroke(*run, 12, 5, 9);
    const std::string copy = folder + "/vexa00.map.unsaved";
    if (c.link_to_map)
        std::filesystem::create_symlink(MAP_FILE, copy);
    else
        std::filesystem::create_directory(copy);
    make(*run, c.first);
    if (c.first != ask::sigterm) {
        const std::string readout = UNKEPT_READOUT + std::string(c.reason);
        EXPECT_TRUE(run->wait_screen(
            [&](const e2e::screen_image &s) { return s.text_at(READOUT_X, READOUT_Y, readout.substr(0, 59)); }, 3s))
            << "the reason on the readout line";
        EXPECT_TRUE(run->running()) << run->console();
        if (c.cleared_between)
            std::filesystem::remove(copy);
        make(*run, c.second);
    }
    EXPECT_EQ(run->wait_exit(10s), c.exit_code) << run->console();
    EXPECT_EQ(file(MAP_FILE), saved) << "the map file is never written at the end";
    if (c.exit_code == 0) {
        EXPECT_TRUE(same_outside_frame(file_cells(file("vexa00.map.unsaved")), painted)) << "the copy holds the map";
    } else {
        const std::string said = "vexa00.map.unsaved could not be written safely\r\n";
        const size_t at = run->console().find(said);
        ASSERT_NE(at, std::string::npos) << run->console();
        EXPECT_NE(run->console().find(c.reason, at), std::string::npos) << run->console();
    }
}

INSTANTIATE_TEST_SUITE_P(
    cases, UnkeptCopy,
    ::testing::Values(
        unkept_case{"LinkedToTheMapEscapeTwice", true, ask::escape, ask::escape, false, 3, "it is the map file itself"},
        unkept_case{"LinkedToTheMapCloseButtonTwice", true, ask::close_button, ask::close_button, false, 3,
                    "it is the map file itself"},
        unkept_case{"FolderThereEscapeThenCloseButton", false, ask::escape, ask::close_button, false, 3,
                    "Is a directory"},
        unkept_case{"FolderGoneBeforeTheSecondEscape", false, ask::escape, ask::escape, true, 0,
                    "Is a directory"},
        // A signal cannot wait for a second one: the reason, and the end by that signal.
        unkept_case{"FolderThereSigterm", false, ask::sigterm, ask::sigterm, false, 128 + SIGTERM,
                    "Is a directory"}),
    [](const ::testing::TestParamInfo<unkept_case> &info) { return std::string(info.param.name); });

}  // namespace
