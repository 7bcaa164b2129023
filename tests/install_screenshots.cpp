// The screenshots the software-centre metadata names: the installed editor
// on a level of the installed tiles, full screen at --scale 2 on a 1280 x
// 960 Xvfb, in three states. Each shot is read back, checked pixel by pixel
// against the frame the editor composes for that state from the installed
// datafiles, and saved at its full size. The install test runs it:
//   TESSARN_INSTALLED=PREFIX TESSARN_SCREENSHOTS=FOLDER install_screenshots
#include <gtest/gtest.h>

#include <allegro.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "map/editor_state.h"
#include "tests/e2e_harness.h"
#include "tests/map_fixtures.h"
#include "tests/png_files.h"
#include "view/frame_state.h"
#include "view/map_view.h"
#include "view/palette_pages.h"
#include "view/tile_image.h"
#include "view/tile_palette.h"
#include "view/view_state.h"

namespace {

using namespace std::chrono_literals;

constexpr int N = 2;  // the editor's --scale: each frame pixel a 2 x 2 block
const bool screen_chosen = (e2e::use_server({N * SCREEN_W_PX, N * SCREEN_H_PX, false}), true);
constexpr char LEVEL_FILE[] = "level.map";

// The level, painted patch by patch over grass: a house by a river, a path
// over a bridge to a walled town and a lake, a forest beyond. Cells (x, y)
// from (x1, y1) to (x2, y2), corners included.
struct patch {
    uint16_t tile;
    int x1, y1, x2, y2;
};
const patch LEVEL[] = {
    {2, 0, 0, 99, 99},                                        // grass
    {3, 0, 12, 11, 21}, {3, 40, 20, 60, 45},                  // meadows
    {29, 17, 0, 23, 4}, {28, 18, 1, 18, 1}, {28, 21, 3, 21, 3}, {29, 45, 50, 80, 70},  // forests
    {18, 6, 1, 11, 5}, {14, 7, 2, 10, 4}, {16, 7, 3, 8, 4}, {47, 10, 2, 10, 2}, {34, 8, 5, 8, 5},  // the house
    {5, 13, 0, 15, 99}, {6, 14, 0, 14, 99},                   // the river
    {24, 8, 6, 8, 7}, {23, 0, 8, 31, 8}, {25, 8, 8, 8, 8}, {38, 13, 8, 15, 8}, {41, 6, 8, 6, 8},  // the path
    {24, 10, 9, 10, 17}, {25, 10, 8, 10, 8}, {42, 10, 18, 10, 18}, {33, 5, 14, 5, 14},
    {31, 6, 10, 7, 10}, {30, 11, 10, 11, 10}, {28, 3, 6, 4, 6}, {30, 5, 3, 5, 3},
    {13, 17, 11, 25, 19}, {17, 19, 13, 23, 17}, {15, 20, 14, 22, 16}, {36, 21, 17, 21, 17},  // the town
    {48, 22, 14, 22, 14}, {24, 21, 9, 21, 10}, {25, 21, 8, 21, 8},
    {4, 26, 10, 31, 21}, {5, 27, 11, 31, 21}, {6, 29, 13, 31, 21}, {27, 27, 15, 28, 15},  // the lake
    {4, 60, 75, 95, 95}, {5, 62, 77, 93, 93}, {6, 70, 80, 88, 90},
};
constexpr int TREE_X = 18, TREE_Y = 1;  // the tree picked up as the current tile
constexpr uint16_t TREE = 28;
constexpr int CHEST = 47;  // the tile the pointer rests on in the palette

std::vector<uint16_t> level_cells()
{
    std::vector<uint16_t> cells(MAP_CELLS);
    for (const patch &p : LEVEL)
        for (int x = p.x1; x <= p.x2; ++x)
            for (int y = p.y1; y <= p.y2; ++y)
                cells[cell_index(x, y)] = p.tile;
    return cells;
}

std::string installed_data(const std::string &name)
{
    return std::string(std::getenv("TESSARN_INSTALLED")) + "/share/tessarn/" + name;
}

std::vector<uint8_t> file_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The installed datafiles as the editor loads them, for the frames composed here.
bool load_installed_data()
{
    if (!system_driver)
        install_allegro(SYSTEM_NONE, &errno, std::atexit);
    set_color_depth(SCREEN_DEPTH);
    // Without a display the library would convert loaded bitmaps to a
    // blue-high layout; the editor's screen is red-high 5-6-5.
    _rgb_r_shift_16 = 11;
    _rgb_g_shift_16 = 5;
    _rgb_b_shift_16 = 0;
    tiles_data = load_datafile(installed_data("tile.dat").c_str());
    editor_data = load_datafile(installed_data("tesar.dat").c_str());
    if (!tiles_data || !editor_data)
        return false;
    prepare_tile_images(tiles_data);
    buffer = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
    text_mode(-1);
    return true;
}

// What a shot was taken of.
struct editor_look {
    int zoom = ZOOM_FAR;
    int grid = GRID_HIDDEN;
    bool palette = false;
    int palette_hover = -1;            // with the palette open: the tile under the pointer
    int pointer_x = 0, pointer_y = 0;  // where the pointer rests, frame pixels
};

// The frame the editor composes for the look, on the level, with the tree as the current tile.
std::vector<uint16_t> composed_frame(const editor_look &look)
{
    reset_editor();
    const std::vector<uint16_t> cells = level_cells();
    std::copy(cells.begin(), cells.end(), map_cells);
    current_tile = TREE;
    zoom_mode = look.zoom;
    grid_flag = look.grid;
    sel_x1 = NO_SELECTION;
    palette_shown = look.palette;
    palette_page = 0;
    palette_hover = look.palette_hover;
    clear(buffer);
    draw_frame();
    std::vector<uint16_t> px(SCREEN_W_PX * SCREEN_H_PX);
    for (int y = 0; y < SCREEN_H_PX; ++y)
        for (int x = 0; x < SCREEN_W_PX; ++x)
            px[y * SCREEN_W_PX + x] = uint16_t(_getpixel16(buffer, x, y));
    return px;
}

// Drawn after the frame is composed: the version, the pointer's line, the
// frame rate, and the library's pointer where it rests.
bool drawn_after(int x, int y, const editor_look &look)
{
    const bool status = (y >= 460 && y <= 467 && x >= 165) || (y >= 470 && y <= 477);
    const bool pointer = x >= look.pointer_x - 2 && x <= look.pointer_x + 21 && y >= look.pointer_y - 2 &&
                         y <= look.pointer_y + 25;
    return status || pointer;
}

::testing::AssertionResult shows_composed_frame(const e2e::screen_image &shot, const editor_look &look)
{
    const std::vector<uint16_t> want = composed_frame(look);
    int wrong = 0;
    std::string first;
    for (int y = 0; y < SCREEN_H_PX; ++y)
        for (int x = 0; x < SCREEN_W_PX; ++x) {
            if (drawn_after(x, y, look) || shot.at(x, y) == want[y * SCREEN_W_PX + x])
                continue;
            if (++wrong == 1)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") shows " + std::to_string(shot.at(x, y)) +
                        ", composed " + std::to_string(want[y * SCREEN_W_PX + x]);
        }
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ, first at " << first;
}

// The shot at the screen's full size, checked to be the frame read back
// enlarged, written as a PNG and read back the same.
::testing::AssertionResult saved_full_size(const e2e::editor_run &run, const e2e::screen_image &shot,
                                           const std::string &name)
{
    int ox, oy;
    run.picture_origin(&ox, &oy);
    const e2e::area_image area = run.screenshot_area(ox, oy, N * SCREEN_W_PX, N * SCREEN_H_PX);
    std::vector<uint8_t> rgba;
    for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x) {
            const uint16_t p = area.at(x, y);
            if (p != shot.at(x / N, y / N))
                return ::testing::AssertionFailure() << name << ": screen pixel " << x << "," << y << " is not its frame pixel's";
            rgba.insert(rgba.end(), {uint8_t((p >> 11) * 255 / 31), uint8_t(((p >> 5) & 0x3f) * 255 / 63),
                                     uint8_t((p & 0x1f) * 255 / 31), 255});
        }
    const std::string path = std::string(std::getenv("TESSARN_SCREENSHOTS")) + "/" + name;
    picture back;
    if (!write_png_rgba(path, area.w, area.h, rgba) || !read_png(path, back) || back.w != area.w || back.h != area.h)
        return ::testing::AssertionFailure() << path << " was not written whole";
    for (size_t i = 0; i < size_t(area.w) * area.h; ++i)
        for (int c = 0; c < 3; ++c)
            if (back.rgb_bytes[i * 3 + c] != rgba[i * 4 + c])
                return ::testing::AssertionFailure() << path << " reads back otherwise";
    return ::testing::AssertionSuccess();
}

bool text_shown(const e2e::editor_run &run, int x, int y, const std::string &text)
{
    return run.wait_screen([&](const e2e::screen_image &s) { return s.text_at(x, y, text); }, 5s);
}

TEST(install_screenshots, TheInstalledEditorShowsALevelInThreeLooks)
{
    if (!std::getenv("TESSARN_INSTALLED") || !std::getenv("TESSARN_SCREENSHOTS"))
        GTEST_SKIP() << "run by the install test, with TESSARN_INSTALLED and TESSARN_SCREENSHOTS set";
    ASSERT_TRUE(screen_chosen);
    ASSERT_TRUE(load_installed_data()) << "no datafiles in " << installed_data("");
    e2e::run_options options;
    options.binary = std::string(std::getenv("TESSARN_INSTALLED")) + "/bin/tessarn";
    options.copy_tiles = options.copy_editor_art = false;
    options.files = {{"tile.dat", file_bytes(installed_data("tile.dat"))},
                     {"tesar.dat", file_bytes(installed_data("tesar.dat"))},
                     {LEVEL_FILE, record_bytes(level_cells())}};
    options.args = {"--scale", std::to_string(N), LEVEL_FILE};
    options.picture_scale = N;
    e2e::editor_run run(options);
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();

    // The far zoom the editor starts in, without its grid and its first
    // selection (dropped by a scroll there and back), the tree picked up from the map.
    run.click((PANEL_GRID.x1 + PANEL_GRID.x2) / 2, (PANEL_GRID.y1 + PANEL_GRID.y2) / 2);
    run.tap(XK_Right);
    run.tap(XK_Left, 300ms);
    run.click(TREE_X * FAR_CELL_PX + FAR_CELL_PX / 2, TREE_Y * FAR_CELL_PX + FAR_CELL_PX / 2, 3);
    ASSERT_TRUE(text_shown(run, PANEL_NUMBER_X, PANEL_NUMBER_Y, "T" + std::to_string(TREE)));
    editor_look far;
    far.pointer_x = 250, far.pointer_y = 300;
    ASSERT_TRUE(run.point_at(far.pointer_x, far.pointer_y));
    e2e::screen_image shot;
    EXPECT_TRUE(run.wait_screen([&](const e2e::screen_image &s) { return shows_composed_frame(s, far); }, 5s, &shot))
        << shows_composed_frame(shot, far).message();
    EXPECT_TRUE(saved_full_size(run, shot, "level.png"));

    // Close up with the grid, the pointer by the house's door.
    run.tap(XK_0);
    run.click((PANEL_GRID.x1 + PANEL_GRID.x2) / 2, (PANEL_GRID.y1 + PANEL_GRID.y2) / 2);
    editor_look near;
    near.zoom = ZOOM_NEAR, near.grid = GRID_SHOWN, near.pointer_x = 370, near.pointer_y = 250;
    ASSERT_TRUE(run.point_at(near.pointer_x, near.pointer_y));
    EXPECT_TRUE(run.wait_screen([&](const e2e::screen_image &s) { return shows_composed_frame(s, near); }, 5s, &shot))
        << shows_composed_frame(shot, near).message();
    EXPECT_TRUE(saved_full_size(run, shot, "near-grid.png"));

    // The tile palette over it all, the pointer on the chest.
    run.tap(XK_t);
    editor_look palette;
    palette.palette = true, palette.palette_hover = CHEST;
    const slot_corner chest = palette_slot(CHEST);
    palette.pointer_x = chest.x + PALETTE_PITCH_PX / 2, palette.pointer_y = chest.y + PALETTE_PITCH_PX / 2;
    run.move(palette.pointer_x, palette.pointer_y);
    EXPECT_TRUE(
        run.wait_screen([&](const e2e::screen_image &s) { return shows_composed_frame(s, palette); }, 5s, &shot))
        << shows_composed_frame(shot, palette).message();
    EXPECT_TRUE(saved_full_size(run, shot, "tile-palette.png"));
    run.tap(XK_Escape);
    EXPECT_EQ(run.quit_with_escape(), 0);
}

}  // namespace
