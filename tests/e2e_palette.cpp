// The tile palette and Page Down / Page Up on the real editor, beside a
// tile.dat of 96 flat tiles of distinct colours that tessarn-map tiles
// import made. What a tile became is read back by painting a cell and
// reading the radar, whose pixels are the map's tile numbers.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"
#include "tests/tileset_import.h"
#include "tests/named_rows.h"
#include "tests/png_files.h"
#include "view/palette_pages.h"

using namespace std::chrono_literals;

namespace {

constexpr int TILE = 40;
constexpr int COLUMNS = 8, ROWS = 12, TILES = COLUMNS * ROWS;
constexpr int RADAR_X = 0, RADAR_Y = 120;  // radar image at start-up
constexpr int MAP_SIDE = 100;
constexpr int PAINT_X = 400, PAINT_Y = 300;  // far zoom: map cell (20, 15)
constexpr int PAINT_CELL_X = 20, PAINT_CELL_Y = 15;

struct colour {
    int r, g, b;
};
// Flat, and apart from the palette's black, grey and yellow.
colour tile_colour(int n) { return {8 * (n % 24) + 40, 16 * (n / 24) + 40, 200}; }

uint16_t to_565(colour c)
{
    auto narrow = [](int value, int max) { return int(std::lround(value * max / 255.0)); };
    return uint16_t(narrow(c.r, 31) << 11 | narrow(c.g, 63) << 5 | narrow(c.b, 31));
}

std::vector<uint8_t> imported_tiles()
{
    std::vector<uint8_t> px;
    for (int y = 0; y < ROWS * TILE; ++y)
        for (int x = 0; x < COLUMNS * TILE; ++x) {
            const colour c = tile_colour(y / TILE * COLUMNS + x / TILE);
            px.insert(px.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
        }
    return tiles_imported_from(COLUMNS * TILE, ROWS * TILE, px);
}

uint16_t painted_cell(const e2e::screen_image &s)
{
    return s.radar_cells(RADAR_X, RADAR_Y)[PAINT_CELL_X * MAP_SIDE + PAINT_CELL_Y];
}

// The top-left pixel of the first 20-pixel square of the tile's colour, or (-1, -1).
std::pair<int, int> square_of(const e2e::screen_image &s, int tile)
{
    const uint16_t want = to_565(tile_colour(tile));
    for (int y = 0; y + 20 <= 480; ++y)
        for (int x = 0; x + 20 <= 640; ++x)
            if (s.at(x, y) == want && s.count(x, y, x + 19, y + 19, want) == 400)
                return {x, y};
    return {-1, -1};
}

// Each press held and let go for a few frames, as a quick hand does, so
// that the editor sees every release.
void taps(e2e::editor_run &run, KeySym sym, int count)
{
    for (int i = 0; i < count; ++i) {
        run.tap(sym, 30ms);
        run.settle(30ms);
    }
}

// Opens the palette, finds the tile by its colour and clicks it, or with
// quick, presses and lets go between two of the editor's passes.
void pick_from_palette(e2e::editor_run &run, int tile, bool quick = false)
{
    run.tap(XK_t);
    e2e::screen_image shot;
    const bool found = run.wait_screen([&](const e2e::screen_image &s) { return square_of(s, tile).first >= 0; }, 10s, &shot);
    shot.save_png(::testing::TempDir() + "e2e_palette_open.png");
    ASSERT_TRUE(found) << "no square of tile " << tile << "'s colour; see e2e_palette_open.png";
    const auto [x, y] = square_of(shot, tile);
    // The caption line names the tile under the pointer.
    run.move(x + 10, y + 10);
    const std::string caption = "page 1/1 of T0-T95   current T0   pointer T" + std::to_string(tile);
    EXPECT_TRUE(run.wait_screen([&](const e2e::screen_image &s) { return s.text_at(8, 450, caption); }, 5s))
        << "no caption \"" << caption << "\"";
    if (quick)
        run.quick_click(x + 10, y + 10);
    else
        run.click(x + 10, y + 10);
}

struct palette_case {
    const char *name;
    std::function<void(e2e::editor_run &)> act;
    int painted;  // the tile the paint after act leaves
};

NAMED_ROW_PRINTER(palette_case)

class PaletteSession : public ::testing::TestWithParam<palette_case> {};

TEST_P(PaletteSession, PaintsTheTileReached)
{
    static const std::vector<uint8_t> tiles = imported_tiles();
    ASSERT_FALSE(tiles.empty()) << "tessarn-map tiles import made no tile.dat";
    e2e::run_options options;
    options.copy_tiles = false;
    options.files = {{"tile.dat", tiles}};
    e2e::editor_run run(options);
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();

    GetParam().act(run);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    run.settle();
    ASSERT_TRUE(run.running()) << run.console();
    run.click(PAINT_X, PAINT_Y);
    e2e::screen_image shot;
    const bool painted = run.wait_screen(
        [&](const e2e::screen_image &s) { return painted_cell(s) == GetParam().painted; }, 10s, &shot);
    shot.save_png(::testing::TempDir() + "e2e_palette_" + test_name_of(GetParam().name) + ".png");
    EXPECT_TRUE(painted) << "the cell holds " << painted_cell(shot);
    EXPECT_EQ(run.quit_with_escape(), 0);
}

INSTANTIATE_TEST_SUITE_P(e2e_palette, PaletteSession, ::testing::Values(
    palette_case{"a click on tile 70 in the palette", [](e2e::editor_run &run) { pick_from_palette(run, 70); }, 70},
    palette_case{"a click on the last tile", [](e2e::editor_run &run) { pick_from_palette(run, TILES - 1); }, TILES - 1},
    // Escape and T close the palette with no change, and Escape does not end the editor.
    palette_case{"T then Escape", [](e2e::editor_run &run) {
        taps(run, XK_Page_Down, 3);
        run.tap(XK_t);
        run.settle();
        run.tap(XK_Escape, 300ms);
    }, 3},
    palette_case{"T twice", [](e2e::editor_run &run) {
        run.tap(XK_t);
        run.settle();
        run.tap(XK_t);
    }, 0},
    palette_case{"Page Down 60 times from 0", [](e2e::editor_run &run) { taps(run, XK_Page_Down, 60); }, 60},
    // Presses shorter than a pass count each, once.
    palette_case{"Page Down 60 taps of no hold from 0", [](e2e::editor_run &run) {
        for (int i = 0; i < 60; ++i)
            run.quick_tap(XK_Page_Down);
    }, 60},
    palette_case{"a quick click on tile 70 in the palette",
                 [](e2e::editor_run &run) { pick_from_palette(run, 70, true); }, 70},
    palette_case{"Page Down stops at the last tile", [](e2e::editor_run &run) { taps(run, XK_Page_Down, TILES + 5); },
                 TILES - 1},
    palette_case{"Page Up from 70 steps back", [](e2e::editor_run &run) {
        pick_from_palette(run, 70);
        run.settle();
        taps(run, XK_Page_Up, 5);
    }, 65}),
    row_name());

// A tile.dat that tessarn-map imported from a sheet records its columns:
// the palette shows the sheet's row r, column c at its row r, column c,
// and goes across a sheet wider than its 26 slots with Right and with
// Shift and the wheel, the caption saying which columns it shows.
constexpr int WHEEL_DOWN = 5;  // the X button of a notch towards the user

// Flat, each tile its own 5-6-5 colour, none black.
uint16_t sheet_tile_565(int n) { return uint16_t((n % 32) << 11 | (32 + n / 32) << 5 | 16); }

std::vector<uint8_t> imported_sheet(int columns, int rows)
{
    std::vector<uint8_t> px;
    for (int y = 0; y < rows * TILE; ++y)
        for (int x = 0; x < columns * TILE; ++x) {
            const uint16_t c = sheet_tile_565(y / TILE * columns + x / TILE);
            px.insert(px.end(), {uint8_t(std::lround((c >> 11) * 255 / 31.0)),
                                 uint8_t(std::lround((c >> 5 & 63) * 255 / 63.0)),
                                 uint8_t(std::lround((c & 31) * 255 / 31.0)), 255});
        }
    return tiles_imported_from(columns * TILE, rows * TILE, px);
}

struct slot_probe {
    int row, column;  // of the palette's slots
    int tile;         // the sheet's tile it shows, -1 for an empty slot
};

struct sheet_case {
    const char *name;
    int columns, rows;
    std::function<void(e2e::editor_run &)> act;  // with the palette open
    std::vector<slot_probe> probes;
    std::string caption;
};
NAMED_ROW_PRINTER(sheet_case)

class PaletteSheet : public ::testing::TestWithParam<sheet_case> {};

bool slot_shows(const e2e::screen_image &s, const slot_probe &p)
{
    const slot_corner c = palette_slot(p.row * PALETTE_COLS + p.column);
    const int x = c.x + PALETTE_INSET_PX, y = c.y + PALETTE_INSET_PX;
    return s.count(x, y, x + 19, y + 19, p.tile < 0 ? 0 : sheet_tile_565(p.tile)) == 400;
}

TEST_P(PaletteSheet, ShowsTheSheetsLayout)
{
    const sheet_case &c = GetParam();
    const std::vector<uint8_t> tiles = imported_sheet(c.columns, c.rows);
    ASSERT_FALSE(tiles.empty()) << "tessarn-map tiles import made no tile.dat";
    e2e::run_options options;
    options.copy_tiles = false;
    options.files = {{"tile.dat", tiles}};
    e2e::editor_run run(options);
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    run.move(320, 470);
    run.tap(XK_t);
    ASSERT_TRUE(run.wait_screen([](const e2e::screen_image &s) { return s.text_at(8, 450, "page 1/1"); }, 10s))
        << "the palette did not open";
    c.act(run);
    e2e::screen_image shot;
    const bool shown = run.wait_screen(
        [&](const e2e::screen_image &s) {
            return s.text_at(8, 450, c.caption) &&
                   std::all_of(c.probes.begin(), c.probes.end(), [&](const slot_probe &p) { return slot_shows(s, p); });
        },
        10s, &shot);
    shot.save_png(::testing::TempDir() + "e2e_palette_sheet_" + test_name_of(c.name) + ".png");
    EXPECT_TRUE(shown) << "see e2e_palette_sheet_" << test_name_of(c.name) << ".png";
    for (const slot_probe &p : c.probes)
        EXPECT_TRUE(slot_shows(shot, p)) << "slot row " << p.row << " column " << p.column;
    EXPECT_TRUE(shot.text_at(8, 450, c.caption)) << c.caption;
    run.tap(XK_Escape, 300ms);
    EXPECT_EQ(run.quit_with_escape(), 0);
}

INSTANTIATE_TEST_SUITE_P(e2e_palette, PaletteSheet, ::testing::Values(
    sheet_case{"20 columns", 20, 5, [](e2e::editor_run &) {}, {{1, 5, 25}, {4, 19, 99}, {0, 20, -1}},
               "page 1/1 of T0-T99   current T0"},
    sheet_case{"40 columns, Right twice", 40, 3, [](e2e::editor_run &run) { taps(run, XK_Right, 2); },
               {{1, 5, 47}, {2, 25, 107}}, "page 1/1 of T0-T119   cols 3-28/40   current T0"},
    sheet_case{"40 columns, Shift and the wheel", 40, 3,
               [](e2e::editor_run &run) {
                   run.key_down(XK_Shift_L);
                   for (int i = 0; i < 20; ++i)
                       run.click(320, 470, WHEEL_DOWN);
                   run.key_up(XK_Shift_L);
               },
               {{0, 0, 14}, {2, 25, 119}}, "page 1/1 of T0-T119   cols 15-40/40   current T0"}),
    row_name());

// The palette holds the frame loop's passes, and the close button still ends the run.
TEST(e2e_palette, WindowCloseButtonEndsTheRunWithThePaletteOpen)
{
    e2e::editor_run run;
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    run.tap(XK_t);
    ASSERT_TRUE(run.wait_screen([](const e2e::screen_image &s) { return s.text_at(8, 450, "page 1/1 of T0-T79   current T0"); },
                                10s))
        << "the palette did not open";
    run.close_window();
    EXPECT_EQ(run.wait_exit(10s), 0) << run.console();
}

}  // namespace
