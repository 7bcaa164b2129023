// Painting with terrain on the real editor: the palette's page of terrains
// (W), a terrain taken from it and named on the panel, a cell painted with
// it; the 16-tile corner set a user makes, read back from the radar (whose
// pixels are the map's tile numbers) against the set's own definition; the
// default tiles' grass painted into sand, read back pixel by pixel; and a
// stroke taken back by one undo.
#include <allegro.h>

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datafile/datafile_scan.h"
#include "datafile/terrain_record.h"
#include "tests/corner_sheet.h"
#include "tests/e2e_harness.h"
#include "tests/tileset_import.h"
#include "view/art_layout.h"
#include "view/terrain_page.h"

using namespace std::chrono_literals;

namespace {

constexpr int RADAR_X = 0, RADAR_Y = 120;  // the radar image at start-up
constexpr int MAP_SIDE = 100;
constexpr int FAR_PX = 20, NEAR_PX = 40;   // a cell's side at each zoom
constexpr int CAPTION_X = 8, CAPTION_Y = 450;

constexpr int AWAY_X = 630, AWAY_Y = 400;  // where the pointer covers no cell looked at

uint16_t radar_tile(const e2e::screen_image &s, int x, int y) { return s.radar_cells(RADAR_X, RADAR_Y)[x * MAP_SIDE + y]; }

// The panel's GRID button: the grid's lines off the cells whose pixels are read.
void hide_grid(e2e::editor_run &run)
{
    run.click(PANEL_GRID.x1 + 5, PANEL_GRID.y1 + 5);
    run.settle();
}

// The middle of the row that lists terrain n on the palette's first page.
std::pair<int, int> terrain_row(int n)
{
    const slot_corner s = terrain_slot(n);
    return {s.x + PALETTE_PITCH_PX + TERRAIN_NAME_GAP_PX + 2 * FONT_PX, s.y + PALETTE_PITCH_PX / 2};
}

// T, then W, then a click on listed terrain n; false if a page did not show.
::testing::AssertionResult take_terrain(e2e::editor_run &run, int n, const std::string &name)
{
    run.tap(XK_t);
    if (!run.wait_screen([](const e2e::screen_image &s) { return s.text_at(CAPTION_X, CAPTION_Y, "page 1/1 of T0-T"); }, 10s))
        return ::testing::AssertionFailure() << "the palette did not open";
    run.tap(XK_w);
    const auto [x, y] = terrain_row(n);
    run.move(x, y);
    const std::string caption = "terrains page 1/1   W: tiles   current tile   pointer " + name;
    e2e::screen_image shot;
    const bool shown =
        run.wait_screen([&](const e2e::screen_image &s) { return s.text_at(CAPTION_X, CAPTION_Y, caption); }, 10s, &shot);
    shot.save_png(::testing::TempDir() + "e2e_terrain_page_" + name + ".png");
    if (!shown)
        return ::testing::AssertionFailure() << "no caption \"" << caption << "\"; see e2e_terrain_page_" << name << ".png";
    run.click(x, y);
    if (!run.wait_screen([&](const e2e::screen_image &s) { return s.text_at(PANEL_NUMBER_X, PANEL_NUMBER_Y, name); }, 10s))
        return ::testing::AssertionFailure() << "the panel does not name " << name;
    return ::testing::AssertionSuccess();
}

// --- the corner set of 16 tiles ---

std::vector<uint8_t> corner_tiles()
{
    return tileset_imported([](const std::string &dir) { return corner_sheet::write_files(dir); }, "corners.tsx");
}

// The tile a cell of the field must hold once cell (px, py) is painted
// stone: each corner stone where it touches that cell, by the set's own corners.
int expected_tile(int x, int y, int px, int py)
{
    using namespace corner_sheet;
    auto touches = [&](int vx, int vy) { return (vx == px || vx == px + 1) && (vy == py || vy == py + 1); };
    const int corners = (touches(x, y) ? TL : 0) | (touches(x + 1, y) ? TR : 0) | (touches(x + 1, y + 1) ? BR : 0) |
                        (touches(x, y + 1) ? BL : 0);
    return tile_with(corners);
}

TEST(e2e_terrain, OneStoneCellInAFieldOfGrassGivesTheBlockTheTilesOfItsCorners)
{
    static const std::vector<uint8_t> tiles = corner_tiles();
    ASSERT_FALSE(tiles.empty()) << "tessarn-map tiles import made no tile.dat";
    ASSERT_EQ(corner_sheet::tile_with(0), 0) << "the plain level's tile 0 is all grass";
    e2e::run_options options;
    options.copy_tiles = false;
    options.files = {{"tile.dat", tiles}};
    e2e::editor_run run(options);
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    EXPECT_NE(run.console().find("1 terrain set of 2 terrains, listed by W in the palette"), std::string::npos)
        << run.console();
    ASSERT_TRUE(take_terrain(run, 1, "stone"));

    constexpr int CELL_X = 15, CELL_Y = 10;  // under the far zoom's (300, 200), clear of the windows
    hide_grid(run);
    run.click(CELL_X * FAR_PX + FAR_PX / 2, CELL_Y * FAR_PX + FAR_PX / 2);
    // Until the status line reads the pointer away, a frame may still draw it over the painted cell.
    ASSERT_TRUE(run.point_at(AWAY_X, AWAY_Y));
    auto block_right = [&](const e2e::screen_image &s) {
        for (int y = CELL_Y - 2; y <= CELL_Y + 2; ++y)
            for (int x = CELL_X - 2; x <= CELL_X + 2; ++x)
                if (radar_tile(s, x, y) != expected_tile(x, y, CELL_X, CELL_Y))
                    return false;
        return true;
    };
    e2e::screen_image shot;
    const bool right = run.wait_screen(block_right, 10s, &shot);
    shot.save_png(::testing::TempDir() + "e2e_terrain_corners.png");
    for (int y = CELL_Y - 2; y <= CELL_Y + 2; ++y)
        for (int x = CELL_X - 2; x <= CELL_X + 2; ++x)
            EXPECT_EQ(radar_tile(shot, x, y), expected_tile(x, y, CELL_X, CELL_Y)) << "cell " << x << "," << y;
    EXPECT_TRUE(right);
    // The quarters of the painted cell show its corners' stone on the map as well.
    const int left = CELL_X * FAR_PX, top = CELL_Y * FAR_PX;
    EXPECT_EQ(shot.count(left, top, left + FAR_PX - 1, top + FAR_PX - 1, corner_sheet::colour_565(corner_sheet::STONE)),
              FAR_PX * FAR_PX);
    EXPECT_EQ(run.quit_with_escape(), 0);
}

// --- the default tiles ---

// The default terrain set as tile.dat keeps it.
std::vector<wang_set> default_sets()
{
    std::ifstream in(TESSARN_DATA_DIR "/tile.dat", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const datafile_scan scan = scan_datafile(bytes.data(), bytes.size());
    std::vector<wang_set> sets;
    std::string problem;
    read_wang_sets(scan.first_properties, sets, problem);
    return sets;
}

// The set's tile with the corners given, top left first, clockwise.
int tile_of_corners(const wang_set &set, int tl, int tr, int br, int bl)
{
    const wang_id want = {0, uint8_t(tr), 0, uint8_t(br), 0, uint8_t(bl), 0, uint8_t(tl)};
    for (const wang_tile &t : set.tiles)
        if (t.id == want)
            return t.tile;
    return -1;
}

// The default tiles' pixels as the editor draws them, red-high 5-6-5.
DATAFILE *default_tiles()
{
    static DATAFILE *tiles = [] {
        if (!system_driver)
            install_allegro(SYSTEM_NONE, &errno, std::atexit);
        set_color_depth(COLOUR_DEPTH);
        _rgb_r_shift_16 = 11, _rgb_g_shift_16 = 5, _rgb_b_shift_16 = 0;
        return load_datafile(TESSARN_DATA_DIR "/tile.dat");
    }();
    return tiles;
}

// Whether near-zoom view cell (cx, cy) shows tile n, every pixel.
bool shows_tile(const e2e::screen_image &s, int cx, int cy, int n)
{
    BITMAP *tile = static_cast<BITMAP *>(default_tiles()[n].dat);
    for (int y = 0; y < NEAR_PX; ++y)
        for (int x = 0; x < NEAR_PX; ++x)
            if (s.at(cx * NEAR_PX + x, cy * NEAR_PX + y) != _getpixel16(tile, x, y))
                return false;
    return true;
}

constexpr int GRASS = 1, SAND = 2, SAND_TILE = 4;
constexpr int ROW = 6, FIRST = 7, LAST = 10;  // the stroke: near-zoom cells (7, 6) to (10, 6), clear of the windows

// What cell (x, y) of a field of sand shows once the stroke painted it grass.
int after_stroke(const wang_set &set, int x, int y)
{
    auto grass = [&](int vx, int vy) { return vx >= FIRST && vx <= LAST + 1 && vy >= ROW && vy <= ROW + 1; };
    auto at = [&](int vx, int vy) { return grass(vx, vy) ? GRASS : SAND; };
    return tile_of_corners(set, at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1));
}

TEST(e2e_terrain, GrassPaintedIntoSandDrawsItsEdgesEndToEndAndOneUndoTakesItBack)
{
    const std::vector<wang_set> sets = default_sets();
    ASSERT_EQ(sets.size(), 1u);
    ASSERT_TRUE(default_tiles());
    e2e::editor_run run;
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    run.tap(XK_0);  // near zoom: every cell a whole tile
    for (int i = 0; i < SAND_TILE; ++i) {
        run.tap(XK_Page_Down, 30ms);
        run.settle(30ms);
    }
    run.tap(XK_f);  // the whole map sand
    ASSERT_TRUE(run.wait_screen([](const e2e::screen_image &s) { return radar_tile(s, 50, 50) == SAND_TILE; }, 10s));
    ASSERT_TRUE(take_terrain(run, 0, "grass"));

    hide_grid(run);
    run.drag(FIRST * NEAR_PX + NEAR_PX / 2, ROW * NEAR_PX + NEAR_PX / 2, LAST * NEAR_PX + NEAR_PX / 2,
             ROW * NEAR_PX + NEAR_PX / 2);
    run.move(AWAY_X, AWAY_Y);
    auto stroke_shown = [&](const e2e::screen_image &s) {
        for (int y = ROW - 1; y <= ROW + 1; ++y)
            for (int x = FIRST - 1; x <= LAST + 1; ++x)
                if (!shows_tile(s, x, y, after_stroke(sets[0], x, y)))
                    return false;
        return true;
    };
    e2e::screen_image shot;
    const bool shown = run.wait_screen(stroke_shown, 10s, &shot);
    shot.save_png(::testing::TempDir() + "e2e_terrain_grass_into_sand.png");
    ASSERT_TRUE(shown) << "see e2e_terrain_grass_into_sand.png";
    // The strip's long edges are transitions all along, each joining the next.
    for (int x = FIRST; x <= LAST; ++x) {
        EXPECT_GE(after_stroke(sets[0], x, ROW - 1), 52) << x;
        EXPECT_GE(after_stroke(sets[0], x, ROW + 1), 52) << x;
    }

    run.key_down(XK_Control_L);
    run.tap(XK_z);
    run.key_up(XK_Control_L);
    auto all_sand = [&](const e2e::screen_image &s) {
        for (int y = ROW - 1; y <= ROW + 1; ++y)
            for (int x = FIRST - 1; x <= LAST + 1; ++x)
                if (radar_tile(s, x, y) != SAND_TILE || !shows_tile(s, x, y, SAND_TILE))
                    return false;
        return true;
    };
    EXPECT_TRUE(run.wait_screen(all_sand, 10s, &shot)) << "one undo leaves the stroke's cells sand";
    EXPECT_EQ(run.quit_with_escape(), 0);
}

}  // namespace
