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
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "map/editor_state.h"
#include "tests/e2e_harness.h"
#include "tests/level_access.h"
#include "tests/map_fixtures.h"
#include "tests/png_files.h"
#include "view/frame_state.h"
#include "view/frame_view.h"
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
constexpr int NEAR_VIEW_COLS = SCREEN_W_PX / NEAR_CELL_PX;  // cells across the close-up view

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

const int16_t START_SELECTION[4] = {sel_x1, sel_y1, sel_x2, sel_y2};  // the block selected at start

// What the screen shows: the map view's state, or the palette, and where the pointer rests.
struct editor_look {
    int zoom = ZOOM_FAR;
    int grid = GRID_HIDDEN;
    bool start_selection = false;      // the block selected at start still selected
    int tile = TREE;                   // the current tile
    bool palette = false;
    int palette_hover = -1;            // with the palette open: the tile under the pointer
    int pointer_x = 0, pointer_y = 0;  // frame pixels
};

// The frame the editor composes for the look, on the level.
std::vector<uint16_t> composed_frame(const editor_look &look)
{
    reset_editor();
    fresh_level();
    put_tiles(level_cells());
    current_tile = look.tile;
    zoom_mode = look.zoom;
    grid_flag = look.grid;
    sel_x1 = look.start_selection ? START_SELECTION[0] : NO_SELECTION;
    sel_y1 = START_SELECTION[1], sel_x2 = START_SELECTION[2], sel_y2 = START_SELECTION[3];
    palette_shown = look.palette;
    palette_page = 0;
    palette_hover = look.palette_hover;
    clear(buffer);
    draw_frame(frame_view_now());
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

// One look at the screen: the picture at its full size and, read from the
// top-left pixel of each block, the frame it enlarges.
struct capture {
    e2e::area_image full;
    e2e::screen_image frame;
};

capture capture_screen(const e2e::editor_run &run)
{
    int ox, oy;
    run.picture_origin(&ox, &oy);
    capture c{run.screenshot_area(ox, oy, N * SCREEN_W_PX, N * SCREEN_H_PX), {}};
    c.frame.px.resize(SCREEN_W_PX * SCREEN_H_PX);
    for (int y = 0; y < SCREEN_H_PX; ++y)
        for (int x = 0; x < SCREEN_W_PX; ++x)
            c.frame.px[y * SCREEN_W_PX + x] = c.full.at(x * N, y * N);
    return c;
}

// Every pixel of the full picture is its frame pixel's: the frame is all it shows.
bool blocks_of_its_frame(const capture &c)
{
    for (int y = 0; y < c.full.h; ++y)
        for (int x = 0; x < c.full.w; ++x)
            if (c.full.at(x, y) != c.frame.at(x / N, y / N))
                return false;
    return true;
}

// The picture written as a PNG, and read back the same.
::testing::AssertionResult saved(const e2e::area_image &full, const std::string &name)
{
    std::vector<uint8_t> rgba;
    for (uint16_t p : full.px)
        rgba.insert(rgba.end(), {uint8_t((p >> 11) * 255 / 31), uint8_t(((p >> 5) & 0x3f) * 255 / 63),
                                 uint8_t((p & 0x1f) * 255 / 31), 255});
    const std::string path = std::string(std::getenv("TESSARN_SCREENSHOTS")) + "/" + name;
    picture back;
    if (!write_png_rgba(path, full.w, full.h, rgba) || !read_png(path, back) || back.w != full.w || back.h != full.h)
        return ::testing::AssertionFailure() << path << " was not written whole";
    for (size_t i = 0; i < full.px.size(); ++i)
        for (int c = 0; c < 3; ++c)
            if (back.rgb_bytes[i * 3 + c] != rgba[i * 4 + c])
                return ::testing::AssertionFailure() << path << " reads back otherwise";
    return ::testing::AssertionSuccess();
}

// Each step waits for what it does to show, however slow the frames come.
using screen_test = std::function<bool(const e2e::screen_image &)>;

screen_test shows(const editor_look &look)
{
    return [look](const e2e::screen_image &s) { return bool(shows_composed_frame(s, look)); };
}

bool text_shown(const e2e::editor_run &run, int x, int y, const std::string &text)
{
    return run.wait_screen([&](const e2e::screen_image &s) { return s.text_at(x, y, text); }, 5s);
}

// Holds the key down until the screen shows what it does.
void hold_until(e2e::editor_run &run, KeySym key, const screen_test &done)
{
    run.key_down(key);
    EXPECT_TRUE(run.wait_screen(done, 5s)) << "key " << key;
    run.key_up(key);
}

// A panel button acts once a click, and shows it once released: a click
// the editor's passes never saw is clicked again.
void click_until(e2e::editor_run &run, int x, int y, const editor_look &look)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        run.click(x, y);
        if (run.wait_screen(shows(look), 3s))
            return;
    }
    e2e::screen_image shot;
    run.wait_screen(shows(look), 0s, &shot);
    ADD_FAILURE() << "a click at " << x << "," << y << ": " << shows_composed_frame(shot, look).message();
}

// The radar's corner shows the view's frame while the view is at the map's left edge.
bool view_at_left_edge(const e2e::screen_image &s)
{
    return s.at(RADAR_START_X, RADAR_START_Y) == VIEW_RECT_COLOUR;
}

// The radar outlines the view: 16 cells wide close up, 31 far.
bool near_zoom_shown(const e2e::screen_image &s)
{
    const int last = RADAR_START_X + NEAR_VIEW_COLS - 1;
    return s.at(last, RADAR_START_Y) == VIEW_RECT_COLOUR && s.at(last + 1, RADAR_START_Y) != VIEW_RECT_COLOUR;
}

bool palette_shown_on(const e2e::screen_image &s)
{
    return s.text_at(PALETTE_CAPTION_X, PALETTE_CAPTION_Y, "page 1/1");
}

// The look, once the screen shows it in full, saved at its full size.
void shoot(e2e::editor_run &run, const editor_look &look, const std::string &name)
{
    const auto until = std::chrono::steady_clock::now() + 5s;
    capture c = capture_screen(run);
    while (!(blocks_of_its_frame(c) && shows_composed_frame(c.frame, look)) && std::chrono::steady_clock::now() < until) {
        run.settle(50ms);
        c = capture_screen(run);
    }
    ASSERT_TRUE(blocks_of_its_frame(c)) << name << ": the picture is more than its frame enlarged";
    ASSERT_TRUE(shows_composed_frame(c.frame, look)) << name;
    EXPECT_TRUE(saved(c.full, name));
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

    // The far zoom the editor starts in, without its grid, its selection
    // dropped by a scroll away and back, the tree picked up from the map.
    const int grid_x = (PANEL_GRID.x1 + PANEL_GRID.x2) / 2, grid_y = (PANEL_GRID.y1 + PANEL_GRID.y2) / 2;
    editor_look far;
    far.start_selection = true, far.tile = 0, far.pointer_x = grid_x, far.pointer_y = grid_y;
    click_until(run, grid_x, grid_y, far);
    hold_until(run, XK_Right, [](const e2e::screen_image &s) { return !view_at_left_edge(s); });
    far.start_selection = false;
    hold_until(run, XK_Left, shows(far));
    run.move(TREE_X * FAR_CELL_PX + FAR_CELL_PX / 2, TREE_Y * FAR_CELL_PX + FAR_CELL_PX / 2);
    run.button_down(3);
    EXPECT_TRUE(text_shown(run, PANEL_NUMBER_X, PANEL_NUMBER_Y, "T" + std::to_string(TREE)));
    run.button_up(3);
    far.tile = TREE, far.pointer_x = 250, far.pointer_y = 300;
    ASSERT_TRUE(run.point_at(far.pointer_x, far.pointer_y));
    shoot(run, far, "level.png");

    // Close up with the grid, the pointer by the house's door.
    hold_until(run, XK_0, near_zoom_shown);
    editor_look near;
    near.zoom = ZOOM_NEAR, near.grid = GRID_SHOWN, near.pointer_x = grid_x, near.pointer_y = grid_y;
    click_until(run, grid_x, grid_y, near);
    near.pointer_x = 370, near.pointer_y = 250;
    ASSERT_TRUE(run.point_at(near.pointer_x, near.pointer_y));
    shoot(run, near, "near-grid.png");

    // The tile palette over it all, the pointer on the chest.
    hold_until(run, XK_t, palette_shown_on);
    editor_look palette;
    palette.palette = true, palette.palette_hover = CHEST;
    const slot_corner chest = palette_slot(CHEST);
    palette.pointer_x = chest.x + PALETTE_PITCH_PX / 2, palette.pointer_y = chest.y + PALETTE_PITCH_PX / 2;
    run.move(palette.pointer_x, palette.pointer_y);
    shoot(run, palette, "tile-palette.png");
    hold_until(run, XK_t, [](const e2e::screen_image &s) { return !palette_shown_on(s); });
    EXPECT_EQ(run.quit_with_escape(), 0);
}

}  // namespace
