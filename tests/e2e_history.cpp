// Undo, redo, the bucket fill and the recovery copy on the real editor with
// real keys, read back through the radar, whose pixels are the map's tile
// numbers with the view framed in colour 100.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"

namespace {

using namespace std::chrono_literals;
using cells = std::vector<uint16_t>;

constexpr int RADAR_X = 0, RADAR_Y = 120;  // radar image at start-up
constexpr int MAP_SIDE = 100;
constexpr int MAP_CELL_COUNT = MAP_SIDE * MAP_SIDE;
constexpr int RECORD_BYTES = 20012, RECORD_HEAD = 12;
constexpr int LOAD_X = 120, LOAD_Y = 50;   // inside the panel's load button, panel at (0, 0)
constexpr int PANEL_GRIP_X = 60, PANEL_GRIP_Y = 15;  // on the panel, off its buttons
constexpr int CELL_PX = 20;                // far zoom, the zoom at start-up
constexpr int FAR_VIEW_LAST_X = 30, FAR_VIEW_LAST_Y = 20;
constexpr int REST_X = 320, REST_Y = 240;  // pointer rest, clear of the radar and the panel
const char MAP_FILE[] = "vexa00.map";
const char RECOVERY_FILE[] = "vexa00.map.unsaved";

int at(int x, int y) { return x * MAP_SIDE + y; }

cells radar(const e2e::screen_image &s) { return s.radar_cells(RADAR_X, RADAR_Y); }

// The view frame at the start-up view hides the cells beneath its outline.
bool under_frame(int i)
{
    const int x = i / MAP_SIDE, y = i % MAP_SIDE;
    const bool in = x <= FAR_VIEW_LAST_X && y <= FAR_VIEW_LAST_Y;
    return in && (x == 0 || y == 0 || x == FAR_VIEW_LAST_X || y == FAR_VIEW_LAST_Y);
}

bool radar_shows_map(const e2e::screen_image &s, const cells &map)
{
    const cells seen = radar(s);
    for (int i = 0; i < MAP_CELL_COUNT; ++i)
        if (!under_frame(i) && seen[i] != map[i])
            return false;
    return true;
}

std::vector<uint8_t> map_file_bytes(const cells &map)
{
    std::vector<uint8_t> bytes = {'T', 'E', 'S', 'S', 'A', 'R', 'N', 0, 0xe1, 0x7a, 0x14, 0x3f};
    for (uint16_t v : map) {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
    }
    return bytes;
}

cells map_file_cells(const std::vector<uint8_t> &bytes)
{
    cells map(MAP_CELL_COUNT);
    for (int i = 0; i < MAP_CELL_COUNT && RECORD_HEAD + 2 * i + 1 < int(bytes.size()); ++i)
        map[i] = uint16_t(bytes[RECORD_HEAD + 2 * i] | bytes[RECORD_HEAD + 2 * i + 1] << 8);
    return map;
}

std::vector<uint8_t> golden_bytes()
{
    std::ifstream in(TESSARN_GOLDEN_DIR "/columns.map", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The pointer's map cell in the far zoom at the start-up view.
int pixel_of(int cell) { return cell * CELL_PX + CELL_PX / 2; }

class EditorSession : public ::testing::Test {
protected:
    std::unique_ptr<e2e::editor_run> run;

    void start(e2e::run_options options = {})
    {
        run = std::make_unique<e2e::editor_run>(std::move(options));
        ASSERT_TRUE(run->start_to_first_frame()) << run->console();
    }

    void chord(KeySym modifier, KeySym letter, std::chrono::milliseconds hold = 60ms)
    {
        run->key_down(modifier);
        run->tap(letter, hold);
        run->key_up(modifier);
        run->settle(100ms);
    }

    cells now() const { return radar(run->screenshot()); }

    bool wait_radar(const cells &want, const char *what)
    {
        const bool seen =
            run->wait_screen([&](const e2e::screen_image &s) { return radar(s) == want; }, 5s);
        EXPECT_TRUE(seen) << what;
        return seen;
    }

    bool wait_map(const cells &map, const char *what)
    {
        const bool seen = run->wait_screen([&](const e2e::screen_image &s) { return radar_shows_map(s, map); }, 5s);
        EXPECT_TRUE(seen) << what;
        return seen;
    }

    // A press on the panel's load button, held past the notice's pause.
    void press_load()
    {
        run->move(LOAD_X, LOAD_Y);
        run->button_down(1);
        run->settle(300ms);
        run->button_up(1);
        run->move(REST_X, REST_Y);
    }
};

// Paint a stroke, paste with Ctrl+V, hold F, load: Ctrl+Z takes each back
// in turn, and the redo keys bring them again.
TEST_F(EditorSession, CtrlZUndoesEachActionInTurnAndTheRedoKeysRedo)
{
    e2e::run_options options;
    options.files.push_back({MAP_FILE, golden_bytes()});
    start(options);
    std::vector<cells> maps = {now()};

    run->tap(XK_a);
    run->drag(pixel_of(15), pixel_of(15), pixel_of(20), pixel_of(15));
    run->move(REST_X, REST_Y);
    run->settle(300ms);
    maps.push_back(now());
    ASSERT_NE(maps[1], maps[0]) << "the stroke painted nothing";

    // A block round the stroke's start, copied with Ctrl+C and pasted with Ctrl+V.
    run->key_down(XK_Shift_L);
    run->drag(pixel_of(15), pixel_of(14), pixel_of(17), pixel_of(16));
    run->key_up(XK_Shift_L);
    chord(XK_Control_L, XK_c);
    run->move(pixel_of(25), pixel_of(17));
    chord(XK_Control_R, XK_v);
    run->move(REST_X, REST_Y);
    run->settle(300ms);
    maps.push_back(now());
    cells pasted = maps[1];
    for (int dx = 0; dx < 3; ++dx)
        for (int dy = 0; dy < 3; ++dy)
            pasted[at(25 + dx, 17 + dy)] = maps[1][at(15 + dx, 14 + dy)];
    EXPECT_EQ(maps[2], pasted) << "Ctrl+C and Ctrl+V copy and paste";

    // F held for many passes with another tile.
    run->tap(XK_a);
    run->key_down(XK_f);
    run->settle(400ms);
    run->key_up(XK_f);
    run->settle(200ms);
    maps.push_back(now());
    const uint16_t fill_tile = maps[3][at(50, 50)];
    EXPECT_TRUE(radar_shows_map(run->screenshot(), cells(MAP_CELL_COUNT, fill_tile)));
    EXPECT_NE(fill_tile, maps[1][at(15, 15)]);

    press_load();
    ASSERT_TRUE(wait_map(map_file_cells(golden_bytes()), "the load replaced the map"));
    run->settle(200ms);
    maps.push_back(now());

    for (int back = 3; back >= 0; --back) {
        chord(XK_Control_L, XK_z);
        wait_radar(maps[back], ("Ctrl+Z back to map " + std::to_string(back)).c_str());
    }
    chord(XK_Control_L, XK_z);  // nothing left to undo
    run->settle(200ms);
    EXPECT_EQ(now(), maps[0]);

    chord(XK_Control_R, XK_y);
    wait_radar(maps[1], "Ctrl+Y redoes the stroke");
    run->key_down(XK_Control_L);
    run->key_down(XK_Shift_R);
    run->tap(XK_z);
    run->key_up(XK_Shift_R);
    run->key_up(XK_Control_L);
    wait_radar(maps[2], "Ctrl+Shift+Z redoes the paste");

    chord(XK_Control_L, XK_z, 700ms);
    wait_radar(maps[1], "a held Ctrl+Z undoes once");
    run->settle(300ms);
    EXPECT_EQ(now(), maps[1]) << "a held Ctrl+Z undid more than once";

    // The Ctrl+Z presses left the tile where F had it.
    run->tap(XK_f);
    EXPECT_TRUE(wait_map(cells(MAP_CELL_COUNT, fill_tile), "F fills with the tile it had"));
    EXPECT_EQ(run->quit_with_escape(), 0);
}

// A ring of tile 3, the cells inside it 0 like all the rest.
constexpr int RING_X0 = 8, RING_X1 = 18, RING_Y0 = 6, RING_Y1 = 16;
constexpr uint16_t RING_TILE = 3;

bool inside_ring(int x, int y) { return x > RING_X0 && x < RING_X1 && y > RING_Y0 && y < RING_Y1; }

cells ring_map()
{
    cells map(MAP_CELL_COUNT, 0);
    for (int x = RING_X0; x <= RING_X1; ++x)
        for (int y = RING_Y0; y <= RING_Y1; ++y)
            if (!inside_ring(x, y))
                map[at(x, y)] = RING_TILE;
    return map;
}

// B fills inside a loaded ring, Ctrl+Z takes it back, Ctrl+Y brings it
// again; Escape then keeps the map in the recovery copy, not the map file.
TEST_F(EditorSession, BucketFillUndoRedoThenEscapeKeepsTheMapBesideTheFile)
{
    const std::vector<uint8_t> ring_file = map_file_bytes(ring_map());
    e2e::run_options options;
    options.files.push_back({MAP_FILE, ring_file});
    start(options);
    press_load();
    ASSERT_TRUE(wait_map(ring_map(), "the ring loaded"));

    run->tap(XK_a);
    run->move(pixel_of(13), pixel_of(11));
    run->tap(XK_b);
    run->move(REST_X, REST_Y);
    e2e::screen_image shot;
    run->wait_screen([](const e2e::screen_image &s) { return radar(s)[at(13, 11)] != 0; }, 5s, &shot);
    run->settle(300ms);
    shot = run->screenshot();
    shot.save_png(::testing::TempDir() + "e2e_history_bucket.png");
    const uint16_t tile = radar(shot)[at(13, 11)];
    ASSERT_NE(tile, 0);
    ASSERT_NE(tile, RING_TILE);
    cells filled = ring_map();
    for (int x = 0; x < MAP_SIDE; ++x)
        for (int y = 0; y < MAP_SIDE; ++y)
            if (inside_ring(x, y))
                filled[at(x, y)] = tile;
    EXPECT_TRUE(radar_shows_map(shot, filled)) << "B fills the inside of the ring and nothing else";

    chord(XK_Control_L, XK_z);
    wait_map(ring_map(), "Ctrl+Z takes the bucket fill back");
    chord(XK_Control_L, XK_y);
    wait_map(filled, "Ctrl+Y fills again");

    EXPECT_EQ(run->quit_with_escape(), 0);
    EXPECT_EQ(run->read_file(MAP_FILE), ring_file) << "an exit never writes the map file";
    const std::vector<uint8_t> kept = run->read_file(RECOVERY_FILE);
    ASSERT_EQ(kept.size(), size_t(RECORD_BYTES));
    EXPECT_EQ(map_file_cells(kept), filled);
    EXPECT_NE(run->console().find(std::string("kept in ") + RECOVERY_FILE), std::string::npos) << run->console();
}

// An old recovery copy is named at start-up; a run that changes nothing
// leaves it as it was and writes nothing.
TEST_F(EditorSession, EscapeWithoutAChangeWritesNothingAndLeavesAnOldCopyAlone)
{
    const std::vector<uint8_t> old_copy = golden_bytes();
    e2e::run_options options;
    options.files.push_back({RECOVERY_FILE, old_copy});
    start(options);
    const std::string banner = run->console();
    EXPECT_NE(banner.find("GFX by the Vaskora team\r\nvexa00.map.unsaved holds changes not saved in an earlier "
                          "run\r\nPress a key to start\r\n"),
              std::string::npos)
        << banner;

    run->tap(XK_a);  // the tile, the view and a copy are no change to the map
    run->tap(XK_Down);
    run->tap(XK_c);
    EXPECT_EQ(run->quit_with_escape(), 0);
    EXPECT_EQ(run->read_file(RECOVERY_FILE), old_copy);
    EXPECT_FALSE(run->file_exists(MAP_FILE));
    EXPECT_EQ(run->console().find("unsaved changes"), std::string::npos) << run->console();
}

struct quit_signal {
    const char *name;
    int number;
};

void PrintTo(const quit_signal &q, std::ostream *os) { *os << q.name; }

class SignalSession : public EditorSession, public ::testing::WithParamInterface<quit_signal> {};

// The signal comes while the panel is being dragged, a mode that holds
// the passes until the button is up: the run still ends at once and keeps the map.
TEST_P(SignalSession, EndsLikeTheCloseButtonAndKeepsTheMap)
{
    start();
    run->tap(XK_a);
    run->drag(pixel_of(15), pixel_of(12), pixel_of(22), pixel_of(18));
    run->move(REST_X, REST_Y);
    run->settle(300ms);
    const e2e::screen_image painted = run->screenshot();

    run->move(PANEL_GRIP_X, PANEL_GRIP_Y);
    run->button_down(1);
    run->move(PANEL_GRIP_X + 40, PANEL_GRIP_Y + 30);
    run->settle(200ms);
    run->send_signal(GetParam().number);
    const int code = run->wait_exit(5s);
    run->button_up(1);
    EXPECT_EQ(code, 128 + GetParam().number) << "ends by the signal, as before" << run->console();
    EXPECT_FALSE(run->file_exists(MAP_FILE));
    const std::vector<uint8_t> kept = run->read_file(RECOVERY_FILE);
    ASSERT_EQ(kept.size(), size_t(RECORD_BYTES)) << run->console();
    EXPECT_TRUE(radar_shows_map(painted, map_file_cells(kept)));
    EXPECT_NE(map_file_cells(kept), cells(MAP_CELL_COUNT, 0));
    EXPECT_NE(run->console().find(std::string("kept in ") + RECOVERY_FILE), std::string::npos) << run->console();
}

INSTANTIATE_TEST_SUITE_P(signals, SignalSession,
                         ::testing::Values(quit_signal{"SIGTERM", SIGTERM}, quit_signal{"SIGHUP", SIGHUP},
                                           quit_signal{"SIGINT", SIGINT}),
                         [](const ::testing::TestParamInfo<quit_signal> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace

namespace {

// The far zoom's cell (x, y) of the start-up view, as screen pixels.
void point_cell(e2e::editor_run &run, int x, int y) { run.move(pixel_of(x), pixel_of(y)); }

class EditorFills : public EditorSession {};

}  // namespace

// R fills the selected block and Shift+B gives a tile's every cell the
// current tile, each one undo step; a fast stroke leaves no gap.
TEST_F(EditorFills, BlockFillReplaceEverywhereAndAStrokeWithoutGaps)
{
    e2e::run_options options;
    options.files.push_back({MAP_FILE, golden_bytes()});
    start(options);
    press_load();
    const cells golden = map_file_cells(golden_bytes());
    ASSERT_TRUE(wait_map(golden, "the golden map loaded"));

    run->key_down(XK_Shift_L);
    point_cell(*run, 5, 5);
    run->button_down(1);
    run->settle(100ms);
    point_cell(*run, 8, 7);
    run->settle(100ms);
    run->button_up(1);
    run->key_up(XK_Shift_L);
    run->move(REST_X, REST_Y);
    run->tap(XK_a);
    run->settle(100ms);
    run->tap(XK_r);
    e2e::screen_image shot;
    ASSERT_TRUE(run->wait_screen([&](const e2e::screen_image &s) { return radar(s)[at(6, 6)] != golden[at(6, 6)]; },
                                 5s, &shot));
    run->settle(200ms);
    const uint16_t tile = radar(run->screenshot())[at(6, 6)];
    cells block = golden;
    for (int x = 5; x <= 8; ++x)
        for (int y = 5; y <= 7; ++y)
            block[at(x, y)] = tile;
    EXPECT_TRUE(wait_map(block, "R fills view cells (5, 5) to (8, 7) and nothing else"));
    chord(XK_Control_L, XK_z);
    ASSERT_TRUE(wait_map(golden, "one Ctrl+Z takes the block fill back"));
    chord(XK_Control_L, XK_y);
    ASSERT_TRUE(wait_map(block, "Ctrl+Y fills it again"));

    point_cell(*run, 12, 14);
    run->settle(100ms);
    run->button_down(1);
    run->settle(150ms);
    point_cell(*run, 22, 14);
    run->settle(150ms);
    run->button_up(1);
    cells stroke = block;
    for (int x = 12; x <= 22; ++x)
        stroke[at(x, 14)] = tile;
    EXPECT_TRUE(wait_map(stroke, "a ten-cell jump paints all eleven cells"));

    // The block and the stroke hold one tile but do not touch: B would change only one.
    run->move(REST_X, REST_Y);
    run->tap(XK_a);
    run->settle(100ms);
    point_cell(*run, 6, 6);
    run->settle(100ms);
    chord(XK_Shift_L, XK_b);
    ASSERT_TRUE(run->wait_screen([&](const e2e::screen_image &s) { return radar(s)[at(6, 6)] != tile; }, 5s, &shot));
    run->settle(200ms);
    const uint16_t next_tile = radar(run->screenshot())[at(6, 6)];
    cells replaced = stroke;
    for (uint16_t &v : replaced)
        if (v == tile)
            v = next_tile;
    EXPECT_TRUE(wait_map(replaced, "Shift+B gives every cell of the tile under the pointer the current tile"));
    chord(XK_Control_L, XK_z);
    EXPECT_TRUE(wait_map(stroke, "one Ctrl+Z takes the replacement back"));
    EXPECT_EQ(run->quit_with_escape(), 0);
}
