// The palette's brushes on the real editor, beside a tile.dat that
// tessarn-map imported from a 20-column sheet: a 3 x 3 stamp dragged out
// of the palette and laid as the sheet has it, and mirrored as a whole by
// X and Y (read back from the saved level, which keeps each cell's flips);
// a random set of four tiles gathered by Ctrl+clicks, painted over 400
// cells with a fixed seed, each tile's share read back from the saved
// level, evenly and by the probabilities of a .tsx.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "map/level_file.h"
#include "tests/e2e_harness.h"
#include "tests/named_rows.h"
#include "tests/png_files.h"
#include "tests/tileset_import.h"
#include "view/art_layout.h"
#include "view/palette_pages.h"

using namespace std::chrono_literals;

namespace {

constexpr int TILE = 40;
constexpr int SHEET_COLUMNS = 20, SHEET_ROWS = 5;
constexpr int RADAR_X = 0, RADAR_Y = 120;  // the radar image at start-up
constexpr int MAP_SIDE = 100;
constexpr int FAR_PX = 20;                 // a cell's side at the start's zoom
constexpr int REST_X = 630, REST_Y = 430;  // the pointer over no cell looked at
constexpr int CAPTION_X = 8, CAPTION_Y = 450;
constexpr const char *SEED = "20261225";   // the random brush's seed, so that every run paints the same

// Each tile flat in a colour of its own: the sheet, and a .tsx over it.
std::vector<uint8_t> sheet_pixels(int columns, int rows)
{
    std::vector<uint8_t> px;
    for (int y = 0; y < rows * TILE; ++y)
        for (int x = 0; x < columns * TILE; ++x) {
            const int n = y / TILE * columns + x / TILE;
            px.insert(px.end(), {uint8_t(40 + 2 * n), uint8_t(200 - n), 120, 255});
        }
    return px;
}

std::vector<uint8_t> sheet_tiles()
{
    return tiles_imported_from(SHEET_COLUMNS * TILE, SHEET_ROWS * TILE, sheet_pixels(SHEET_COLUMNS, SHEET_ROWS));
}

// A Tiled tileset of the sheet whose tiles 1 to 4 have probabilities 1, 2, 3 and 4.
std::vector<uint8_t> weighted_tiles()
{
    return tileset_imported(
        [](const std::string &dir) {
            std::ofstream tsx(dir + "/weighted.tsx", std::ios::binary);
            tsx << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<tileset version=\"1.8\" tiledversion=\"1.8.2\" name=\"weighted\" tilewidth=\"40\" "
                   "tileheight=\"40\" tilecount=\"100\" columns=\"20\">\n"
                   " <image source=\"weighted.png\" width=\"800\" height=\"200\"/>\n"
                   " <tile id=\"2\" probability=\"2\"/>\n"
                   " <tile id=\"3\" probability=\"3\"/>\n"
                   " <tile id=\"4\" probability=\"4\"/>\n"
                   "</tileset>\n";
            tsx.close();
            return tsx.good() && write_png_rgba(dir + "/weighted.png", SHEET_COLUMNS * TILE, SHEET_ROWS * TILE,
                                                sheet_pixels(SHEET_COLUMNS, SHEET_ROWS));
        },
        "weighted.tsx");
}

std::unique_ptr<e2e::editor_run> started_on(const std::vector<uint8_t> &tiles)
{
    e2e::run_options options;
    options.copy_tiles = false;
    options.files = {{"tile.dat", tiles}};
    options.environment = {{"TESSARN_RANDOM_SEED", SEED}};
    auto run = std::make_unique<e2e::editor_run>(options);
    EXPECT_TRUE(run->start_to_first_frame()) << run->console();
    run->move(REST_X, REST_Y);
    return run;
}

slot_corner slot_of(int row, int column) { return palette_slot(row * PALETTE_COLS + column); }

::testing::AssertionResult open_palette(e2e::editor_run &run)
{
    run.move(REST_X, REST_Y);
    run.tap(XK_t);
    if (!run.wait_screen([](const e2e::screen_image &s) { return s.text_at(CAPTION_X, CAPTION_Y, "page 1/1"); }, 10s))
        return ::testing::AssertionFailure() << "the palette did not open";
    return ::testing::AssertionSuccess();
}

bool panel_reads(e2e::editor_run &run, const std::string &text)
{
    return run.wait_screen([&](const e2e::screen_image &s) { return s.text_at(PANEL_NUMBER_X, PANEL_NUMBER_Y, text); }, 10s);
}

// A left drag from one slot to another, let go once the palette rings the
// whole rectangle, so that no pass can miss the pointer's last place.
::testing::AssertionResult drag_stamp(e2e::editor_run &run, int row1, int column1, int row2, int column2)
{
    const slot_corner a = slot_of(row1, column1), b = slot_of(row2, column2);
    const int half = PALETTE_PITCH_PX / 2;
    run.move(a.x + half, a.y + half);
    run.button_down(1);
    run.settle(100ms);
    run.move(b.x + half, b.y + half);
    e2e::screen_image shot;
    const bool ringed = run.wait_screen(
        [&](const e2e::screen_image &s) {
            return s.at(a.x, a.y) == PALETTE_STAMP_COLOUR &&
                   s.at(b.x + PALETTE_PITCH_PX - 1, b.y + PALETTE_PITCH_PX - 1) == PALETTE_STAMP_COLOUR;
        },
        10s, &shot);
    shot.save_png(::testing::TempDir() + "e2e_brushes_stamp_drag.png");
    run.button_up(1);
    if (!ringed)
        return ::testing::AssertionFailure() << "the drag's rectangle was never ringed";
    return ::testing::AssertionSuccess();
}

void press_chord(e2e::editor_run &run, KeySym modifier, KeySym key)
{
    run.key_down(modifier);
    run.tap(key);
    run.key_up(modifier);
}

::testing::AssertionResult save(e2e::editor_run &run)
{
    const auto notice = [](const e2e::screen_image &s) { return s.text_at(320, 245, "MAP SAVED"); };
    press_chord(run, XK_Control_L, XK_s);
    if (!run.wait_screen(notice, 10s) || !run.wait_screen([&](const e2e::screen_image &s) { return !notice(s); }, 10s))
        return ::testing::AssertionFailure() << "no MAP SAVED notice came and went";
    return ::testing::AssertionSuccess();
}

// --- stamps ---

constexpr int STAMP_X = 20, STAMP_Y = 15;  // the cell stamped, under the far zoom's (410, 310)
constexpr int FIRST_ROW = 1, FIRST_COLUMN = 2;  // the stamp's top-left tile in the sheet: 22

struct stamp_case {
    const char *name;
    std::vector<KeySym> keys;          // after the stamp is taken
    const char *panel;                 // the panel's number then: the first tile and the size
    std::function<cell_t(int, int)> cell;  // what stamped cell (x, y) holds, from the stamp's top-left
};
NAMED_ROW_PRINTER(stamp_case)

class Stamp : public ::testing::TestWithParam<stamp_case> {};

cell_t sheet_cell(int x, int y) { return tile_cell((FIRST_ROW + y) * SHEET_COLUMNS + FIRST_COLUMN + x); }

TEST_P(Stamp, LandsAsTheSheetHasIt)
{
    const stamp_case &c = GetParam();
    static const std::vector<uint8_t> tiles = sheet_tiles();
    ASSERT_FALSE(tiles.empty()) << "tessarn-map tiles import made no tile.dat";
    auto run = started_on(tiles);
    ASSERT_TRUE(open_palette(*run));
    ASSERT_TRUE(drag_stamp(*run, FIRST_ROW, FIRST_COLUMN, FIRST_ROW + 2, FIRST_COLUMN + 2));
    ASSERT_TRUE(panel_reads(*run, "T22 3x3")) << "the panel does not show the stamp";
    for (KeySym k : c.keys)
        run->tap(k);
    ASSERT_TRUE(panel_reads(*run, c.panel));
    run->click(STAMP_X * FAR_PX + 10, STAMP_Y * FAR_PX + 10);
    run->move(REST_X, REST_Y);
    ASSERT_TRUE(save(*run));
    level lv;
    ASSERT_EQ(read_level_file((run->folder() + "/vexa00.map").c_str(), lv), map_read_result::ok);
    for (int y = -1; y <= 3; ++y)
        for (int x = -1; x <= 3; ++x) {
            const bool stamped = x >= 0 && x < 3 && y >= 0 && y < 3;
            EXPECT_EQ(level_cell(lv, 0, {STAMP_X + x, STAMP_Y + y}), stamped ? c.cell(x, y) : tile_cell(0))
                << "stamp cell (" << x << ", " << y << ")";
        }
    EXPECT_EQ(run->quit_with_escape(), 0);
}

INSTANTIATE_TEST_SUITE_P(e2e_brushes, Stamp, ::testing::Values(
    stamp_case{"as in the sheet", {}, "T22 3x3", sheet_cell},
    stamp_case{"flipped with X", {XK_x}, "T24 3x3", [](int x, int y) { return sheet_cell(2 - x, y) | FLIP_H; }},
    stamp_case{"flipped with X and Y", {XK_x, XK_y}, "T64 3x3",
               [](int x, int y) { return sheet_cell(2 - x, 2 - y) | FLIP_H | FLIP_V; }},
    stamp_case{"ended by Page Down", {XK_Next}, "T23", [](int x, int y) { return tile_cell(x == 0 && y == 0 ? 23 : 0); }}),
    row_name());

// --- the random brush ---

constexpr int FIELD_X = 10, FIELD_Y = 1, FIELD_SIDE = 20;  // the 400 cells painted, clear of the windows

struct random_case {
    const char *name;
    std::vector<uint8_t> (*tiles)();
    int first_column;             // the set: this tile and the next three of the sheet's first row
    std::vector<double> shares;   // of each, in the sheet's order
};
NAMED_ROW_PRINTER(random_case)

class RandomBrush : public ::testing::TestWithParam<random_case> {};

bool die_on_preview(const e2e::screen_image &s)
{
    const int x = PREVIEW_X + TILE_IMAGE_PX - DIE_PX, y = PREVIEW_Y;
    return s.at(x, y) == LIGHT_TEXT && s.at(x + DIE_PIP_INSET_PX, y + DIE_PIP_INSET_PX) == 0;
}

// Each cell clicked on its own, so that every cell is one pass's paint.
// The field's bottom row lies under the radar's frame of the view, so it
// is painted first: once the radar shows the rows above painted, every
// click has been taken.
void paint_field(e2e::editor_run &run)
{
    for (int i = 0; i < FIELD_SIDE; ++i) {
        const int y = (FIELD_SIDE - 1 + i) % FIELD_SIDE;
        for (int x = 0; x < FIELD_SIDE; ++x)
            run.quick_click((FIELD_X + x) * FAR_PX + FAR_PX / 2, (FIELD_Y + y) * FAR_PX + FAR_PX / 2);
    }
    run.move(REST_X, REST_Y);
}

int cells_above_painted(const e2e::screen_image &s)
{
    const std::vector<uint16_t> radar = s.radar_cells(RADAR_X, RADAR_Y);
    int painted = 0;
    for (int y = 0; y + 1 < FIELD_SIDE; ++y)
        for (int x = 0; x < FIELD_SIDE; ++x)
            painted += radar[(FIELD_X + x) * MAP_SIDE + FIELD_Y + y] != 0;
    return painted;
}

// A slow editor (the sanitizers' build, a loaded machine) takes the
// clicks a pass at a time: waited for as long as each few seconds show
// more of them painted.
bool rows_above_painted(e2e::editor_run &run, e2e::screen_image &shot)
{
    constexpr int ALL = (FIELD_SIDE - 1) * FIELD_SIDE;
    int seen = -1;
    while (seen < ALL) {
        const int before = seen;
        if (!run.wait_screen([&](const e2e::screen_image &s) { return (seen = cells_above_painted(s)) > before; }, 5s,
                             &shot))
            return false;
    }
    return true;
}

TEST_P(RandomBrush, GivesEachTileItsShareOf400Cells)
{
    const random_case &c = GetParam();
    const std::vector<uint8_t> tiles = c.tiles();
    ASSERT_FALSE(tiles.empty()) << "tessarn-map tiles import made no tile.dat";
    auto run = started_on(tiles);
    ASSERT_TRUE(open_palette(*run));
    run->key_down(XK_Control_L);
    for (int i = 0; i < 4; ++i) {
        const slot_corner s = slot_of(0, c.first_column + i);
        run->click(s.x + PALETTE_PITCH_PX / 2, s.y + PALETTE_PITCH_PX / 2);
    }
    run->key_up(XK_Control_L);
    const slot_corner last = slot_of(0, c.first_column + 3);
    e2e::screen_image gathered;
    EXPECT_TRUE(run->wait_screen(
        [&](const e2e::screen_image &s) { return s.at(last.x + PALETTE_INSET_PX, last.y + PALETTE_INSET_PX) == PALETTE_RANDOM_COLOUR; }, 10s, &gathered))
        << "the set's last tile is not framed";
    gathered.save_png(::testing::TempDir() + "e2e_brushes_random_set.png");
    run->tap(XK_t);
    ASSERT_TRUE(run->wait_screen(die_on_preview, 10s)) << "no die on the panel's preview";
    paint_field(*run);
    e2e::screen_image shot;
    const bool painted = rows_above_painted(*run, shot);
    shot.save_png(::testing::TempDir() + "e2e_brushes_random_" + test_name_of(c.name) + ".png");
    ASSERT_TRUE(painted) << "not every cell was painted; see e2e_brushes_random_" << test_name_of(c.name) << ".png";
    ASSERT_TRUE(save(*run));
    level lv;
    ASSERT_EQ(read_level_file((run->folder() + "/vexa00.map").c_str(), lv), map_read_result::ok);
    std::map<cell_t, int> counts;
    for (int y = 0; y < FIELD_SIDE; ++y)
        for (int x = 0; x < FIELD_SIDE; ++x)
            ++counts[level_cell(lv, 0, {FIELD_X + x, FIELD_Y + y})];
    for (int i = 0; i < 4; ++i) {
        const double expected = c.shares[i] * FIELD_SIDE * FIELD_SIDE;
        const int n = counts[tile_cell(c.first_column + i)];
        EXPECT_GE(n, 0.6 * expected) << "tile " << c.first_column + i;
        EXPECT_LE(n, 1.4 * expected) << "tile " << c.first_column + i;
        counts.erase(tile_cell(c.first_column + i));
    }
    EXPECT_TRUE(counts.empty()) << "only the set's tiles are painted, unflipped";
    EXPECT_EQ(run->quit_with_escape(), 0);
}

INSTANTIATE_TEST_SUITE_P(e2e_brushes, RandomBrush, ::testing::Values(
    random_case{"four tiles evenly", sheet_tiles, 5, {0.25, 0.25, 0.25, 0.25}},
    random_case{"four tiles by the probabilities of a tsx", weighted_tiles, 1, {0.1, 0.2, 0.3, 0.4}}),
    row_name());

}  // namespace
