// What the end-to-end tests of kept work share: a folder that several runs
// of the editor use one after another or at once, strokes painted with the
// tile after the current one, and the map read back through the radar,
// whose pixels are the map's tile numbers, or from a file.
#pragma once
#include <gtest/gtest.h>

#include <X11/keysym.h>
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

namespace recovery_e2e {

using namespace std::chrono_literals;
using cells = std::vector<uint16_t>;

constexpr int RADAR_X = 0, RADAR_Y = 120;  // the radar's image at start-up
constexpr int MAP_SIDE = 100;
constexpr int MAP_CELL_COUNT = MAP_SIDE * MAP_SIDE;
constexpr int RECORD_HEAD = 12;
constexpr int CELL_PX = 20;                // the far zoom, the zoom at start-up
constexpr int FAR_VIEW_LAST_X = 30, FAR_VIEW_LAST_Y = 20;
constexpr int REST_X = 320, REST_Y = 240;  // clear of the radar and the panel
constexpr int SAVE_X = 170, SAVE_Y = 50;   // inside the panel's save button
constexpr int READOUT_X = 165, READOUT_Y = 450;  // the readout line's text
constexpr auto PAST_THE_JOURNAL = 1200ms;  // a step this old is on the disk
constexpr auto PAST_THE_NOTICE = 1800ms;   // the save's notice holds the editor this long
const char MAP_FILE[] = "vexa00.map";

inline int pixel_of(int cell) { return cell * CELL_PX + CELL_PX / 2; }

// The view frame at the start-up view hides the cells beneath its outline.
inline bool under_frame(int i)
{
    const int x = i / MAP_SIDE, y = i % MAP_SIDE;
    return x <= FAR_VIEW_LAST_X && y <= FAR_VIEW_LAST_Y &&
           (x == 0 || y == 0 || x == FAR_VIEW_LAST_X || y == FAR_VIEW_LAST_Y);
}

inline cells radar(const e2e::screen_image &s) { return s.radar_cells(RADAR_X, RADAR_Y); }

// Two maps agree on every cell the view frame leaves in sight on the radar.
inline bool same_outside_frame(const cells &seen, const cells &map)
{
    for (int i = 0; i < MAP_CELL_COUNT; ++i)
        if (!under_frame(i) && seen[i] != map[i])
            return false;
    return true;
}

inline bool radar_shows(const e2e::screen_image &s, const cells &map) { return same_outside_frame(radar(s), map); }

inline cells file_cells(const std::vector<uint8_t> &bytes)
{
    cells map(MAP_CELL_COUNT);
    for (int i = 0; i < MAP_CELL_COUNT && RECORD_HEAD + 2 * i + 1 < int(bytes.size()); ++i)
        map[i] = uint16_t(bytes[RECORD_HEAD + 2 * i] | bytes[RECORD_HEAD + 2 * i + 1] << 8);
    return map;
}

const cells EMPTY(MAP_CELL_COUNT, 0);

// A folder that several runs share, one after another or at once.
class Recovery : public ::testing::Test {
protected:
    std::string folder;

    void SetUp() override
    {
        char pattern[] = "/tmp/tessarn-recovery-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Options for a run in the shared folder.
    e2e::run_options in_folder() const
    {
        e2e::run_options options;
        options.folder = folder;
        return options;
    }

    std::unique_ptr<e2e::editor_run> launch() { return std::make_unique<e2e::editor_run>(in_folder()); }

    std::unique_ptr<e2e::editor_run> start(char answer = ' ')
    {
        auto run = launch();
        EXPECT_TRUE(run->start_to_first_frame(answer)) << run->console();
        return run;
    }

    // A stroke along row y from column x0 to x1 with the tile after the current one.
    static cells stroke(e2e::editor_run &run, int y, int x0, int x1)
    {
        run.tap(XK_a);
        run.drag(pixel_of(x0), pixel_of(y), pixel_of(x1), pixel_of(y));
        run.move(REST_X, REST_Y);
        run.settle(300ms);
        return radar(run.screenshot());
    }

    static bool shows(e2e::editor_run &run, const cells &map)
    {
        e2e::screen_image last;
        const bool seen = run.wait_screen([&](const e2e::screen_image &s) { return radar_shows(s, map); }, 5s, &last);
        if (!seen)
            last.save_png(::testing::TempDir() + "e2e_recovery_unseen.png");
        return seen;
    }

    static void undo(e2e::editor_run &run)
    {
        run.key_down(XK_Control_L);
        run.tap(XK_z);
        run.key_up(XK_Control_L);
    }

    static void save(e2e::editor_run &run)
    {
        run.move(SAVE_X, SAVE_Y);
        run.button_down(1);
        run.settle(300ms);
        run.button_up(1);
        run.move(REST_X, REST_Y);
        run.settle(PAST_THE_NOTICE);
    }

    std::vector<uint8_t> file(const std::string &name) const
    {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
};

}  // namespace recovery_e2e
