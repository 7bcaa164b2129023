// Levels as games have them, in the real editor: any size, layers of
// tiles with transparent pixels, flipped cells and objects, with real keys
// and the pointer, read back from the screen (in the tiles' own colours:
// the tiles here are flat colours, a disc and four quadrants) and from
// the files saved.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/level.h"
#include "map/level_file.h"
#include "tests/e2e_harness.h"
#include "tests/named_rows.h"
#include "tests/png_files.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int TILE = 40;           // a tile image's side
constexpr int FAR_CELL = 20;       // a cell's side in the far zoom, the zoom at start
constexpr int NEAR_CELL = 40;
constexpr uint16_t FRAME = 100;    // the radar's view frame
constexpr uint16_t OBJECT_CYAN = 0x07ff;
constexpr int RADAR_X = 0, RADAR_Y = 120;  // radar image at start-up
constexpr int REST_X = 100, REST_Y = 60;   // pointer rest, on the panel and off its buttons
constexpr int GRID_X = 170, GRID_Y = 20;   // the panel's grid button

// ---- The tiles: flat colours, a disc in the transparent, and quadrants

constexpr uint16_t MASK = 0xf81f;
constexpr uint16_t FLAT[] = {0x2945, 0xc986, 0x3626, 0x3199, 0xce46, 0xc999};  // tiles 0 to 5
constexpr int DISC = 6;             // a disc of DISC_COLOUR, transparent round it
constexpr uint16_t DISC_COLOUR = 0xfc00;
constexpr int DISC_RADIUS = 12;
constexpr int QUADRANTS = 7;        // top left, top right, bottom left; the bottom right transparent
constexpr uint16_t QUADRANT_COLOUR[3] = {0xffff, 0x07ff, 0x8410};
constexpr int SET_TILES = 8;

uint16_t tile_pixel(int tile, int x, int y)
{
    if (tile < DISC)
        return FLAT[tile];
    if (tile == DISC) {
        const int dx = 2 * x + 1 - TILE, dy = 2 * y + 1 - TILE;
        return dx * dx + dy * dy < 4 * DISC_RADIUS * DISC_RADIUS ? DISC_COLOUR : MASK;
    }
    const int quadrant = (y >= TILE / 2) * 2 + (x >= TILE / 2);
    return quadrant == 3 ? MASK : QUADRANT_COLOUR[quadrant];
}

int to_8bit(int v, int max) { return int(std::lround(v * 255.0 / max)); }
int from_8bit(int v, int max) { return (v * max + 127) / 255; }
uint16_t rgb_to_565(rgb c) { return uint16_t(from_8bit(c.r, 31) << 11 | from_8bit(c.g, 63) << 5 | from_8bit(c.b, 31)); }

// The tile sheet as a user draws it: transparent where the tiles are, so
// tiles import makes those pixels the mask colour.
std::vector<uint8_t> sheet_rgba()
{
    const int w = SET_TILES * TILE;
    std::vector<uint8_t> px(size_t(w) * TILE * 4);
    for (int t = 0; t < SET_TILES; ++t)
        for (int y = 0; y < TILE; ++y)
            for (int x = 0; x < TILE; ++x) {
                const uint16_t v = tile_pixel(t, x, y);
                uint8_t *p = &px[(size_t(y) * w + t * TILE + x) * 4];
                p[0] = uint8_t(to_8bit(v >> 11, 31)), p[1] = uint8_t(to_8bit(v >> 5 & 63, 63));
                p[2] = uint8_t(to_8bit(v & 31, 31)), p[3] = v == MASK ? 0 : 255;
            }
    return px;
}

// ---- A folder of the user's: the sheet, its tile.dat and the level

struct level_folder {
    fs::path dir;

    level_folder()
    {
        char name[] = "/tmp/tessarn-levels-XXXXXX";
        dir = mkdtemp(name);
    }
    ~level_folder() { fs::remove_all(dir); }
    std::string path(const std::string &name) const { return (dir / name).string(); }

    // tessarn-map with these arguments, in this folder; its exit code.
    int tool(const std::string &args) const
    {
        const std::string line = "cd '" + dir.string() + "' && '" TESSARN_MAP_BINARY "' " + args + " > tool.log 2>&1";
        return std::system(line.c_str());
    }
    bool make_tiles() const
    {
        return write_png_rgba(path("set.png"), SET_TILES * TILE, TILE, sheet_rgba()) &&
               tool("tiles import set.png tile.dat") == 0;
    }
    bool put_level(const std::string &name, const level &lv) const
    {
        std::string error;
        return write_level_file(path(name), lv, error);
    }
    level read(const std::string &name) const
    {
        level lv;
        read_level_file(path(name).c_str(), lv);
        return lv;
    }
};

// The editor on the folder's level, with the folder's tile.dat.
std::unique_ptr<e2e::editor_run> open_editor(const level_folder &f, const std::string &level_name)
{
    e2e::run_options options;
    options.folder = f.dir.string();
    options.copy_tiles = false;
    options.args = {level_name};
    auto run = std::make_unique<e2e::editor_run>(options);
    EXPECT_TRUE(run->start_to_first_frame()) << run->console();
    run->move(REST_X, REST_Y);
    return run;
}

// A key that acts while held, pressed for one pass only, `times` times:
// a quick tap between two passes, and a pause so the next tap is another pass's.
void step_key(e2e::editor_run &run, KeySym key, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        run.quick_tap(key);
        run.settle(50ms);
    }
}

void chord(e2e::editor_run &run, KeySym modifier, KeySym key)
{
    run.key_down(modifier);
    run.tap(key);
    run.key_up(modifier);
}

// Ctrl+S: the notice, shown once the file is written, seen and waited out.
void save(e2e::editor_run &run)
{
    const auto notice = [](const e2e::screen_image &s) { return s.text_at(320, 245, "MAP SAVED"); };
    chord(run, XK_Control_L, XK_s);
    EXPECT_TRUE(run.wait_screen(notice, 5s)) << "no MAP SAVED notice";
    EXPECT_TRUE(run.wait_screen([&](const e2e::screen_image &s) { return !notice(s); }, 5s));
}

// The grid off and the start-up selection dropped (a scroll there and
// back), so the view shows the tiles alone.
void bare_view(e2e::editor_run &run)
{
    run.click(GRID_X, GRID_Y);
    step_key(run, XK_Right);
    step_key(run, XK_Left);
    run.move(REST_X, REST_Y);
    run.settle(300ms);
}

// The screen pixel at the middle of a cell's quadrant of the view.
int far_px(int view_cell, int offset = FAR_CELL / 2) { return view_cell * FAR_CELL + offset; }

// ---- Any size

// A level wider than the radar's hundred cells: its last column and its
// last row marked, scrolled to with the keys and the screen's edge,
// painted at its far corner, saved, and shown again after a new start.
TEST(e2e_levels, a_level_of_200_x_40_is_painted_at_its_far_corner_saved_and_opened_again)
{
    level_folder f;
    ASSERT_TRUE(f.make_tiles());
    level lv = make_level(200, 40, 1, tile_cell(0));
    for (int y = 0; y < 40; ++y)
        lv.layers[0].cells[cell_index(lv, 199, y)] = tile_cell(3);
    for (int x = 0; x < 200; ++x)
        lv.layers[0].cells[cell_index(lv, x, 39)] = tile_cell(4);
    level_rebuilt(lv);
    ASSERT_TRUE(f.put_level("wide.map", lv));

    // The view's last column shows the level's last column; its last row the last row.
    const auto at_far_end = [](const e2e::screen_image &s) { return s.at(far_px(30), 310) == FLAT[3]; };
    const auto at_bottom = [](const e2e::screen_image &s) { return s.at(330, far_px(20)) == FLAT[4]; };
    for (int round = 0; round < 2; ++round) {
        auto run = open_editor(f, "wide.map");
        run->key_down(XK_Right);
        EXPECT_TRUE(run->wait_screen(at_far_end, 10s)) << "Right holds the view to the level's last column";
        run->key_up(XK_Right);
        run->move(330, 479);
        EXPECT_TRUE(run->wait_screen(at_bottom, 10s)) << "the bottom edge scrolls to the level's last row";
        run->move(REST_X, REST_Y);
        run->settle(300ms);
        const e2e::screen_image end = run->screenshot();
        EXPECT_EQ(end.at(far_px(30), 310), FLAT[3]) << "no scroll past the last column";
        EXPECT_EQ(end.at(330, far_px(20)), FLAT[4]) << "no scroll past the last row";
        EXPECT_EQ(end.at(630, 210), 0) << "right of the view stays black";
        if (round == 0) {
            step_key(*run, XK_a, 5);
            run->click(far_px(29), far_px(20));  // cell (198, 39)
            run->click(far_px(30), far_px(19));  // cell (199, 38)
            run->click(far_px(30), far_px(20));  // cell (199, 39), the corner
            save(*run);
        } else {
            for (cell_pos c : {cell_pos{29, 20}, cell_pos{30, 19}, cell_pos{30, 20}})
                EXPECT_EQ(end.at(far_px(c.x), far_px(c.y)), FLAT[5]) << "view cell " << c.x << "," << c.y;
        }
        EXPECT_EQ(run->quit_with_escape(), 0);
    }
    const level saved = f.read("wide.map");
    ASSERT_EQ(saved.width, 200);
    for (cell_pos c : {cell_pos{198, 39}, cell_pos{199, 38}, cell_pos{199, 39}})
        EXPECT_EQ(level_cell(saved, 0, c), tile_cell(5)) << c.x << "," << c.y;
    EXPECT_EQ(level_cell(saved, 0, {197, 39}), tile_cell(4));
}

struct radar_case {
    const char *name;
    int width, height;
};
NAMED_ROW_PRINTER(radar_case)

class e2e_radar : public ::testing::TestWithParam<radar_case> {};

uint16_t pattern_tile(int x, int y) { return uint16_t((x * 7 + y * 13) % 97 + 1); }  // never 0, never the frame

// With f = the larger side / 100, radar pixel (px, py) shows cell
// (floor(px f), floor(py f)); pixels past the level are black, and the
// view's frame is drawn on the same scale.
TEST_P(e2e_radar, shows_the_whole_level_scaled_evenly)
{
    const radar_case &c = GetParam();
    level_folder f;
    ASSERT_TRUE(f.make_tiles());
    level lv = make_level(c.width, c.height);
    for (int x = 0; x < c.width; ++x)
        for (int y = 0; y < c.height; ++y)
            lv.layers[0].cells[cell_index(lv, x, y)] = pattern_tile(x, y);
    level_rebuilt(lv);
    ASSERT_TRUE(f.put_level("big.map", lv));
    auto run = open_editor(f, "big.map");
    run->settle(300ms);
    const e2e::screen_image s = run->screenshot();
    const double scale = std::max(1.0, std::max(c.width, c.height) / 100.0);
    const int frame_right = int(30 / scale), frame_bottom = int(20 / scale);  // the far view at (0, 0)
    int wrong = 0;
    std::string first;
    for (int py = 0; py < 100; ++py)
        for (int px = 0; px < 100; ++px) {
            const int cx = int(std::floor(px * scale)), cy = int(std::floor(py * scale));
            const bool on_frame = px <= frame_right && py <= frame_bottom &&
                                  (px == 0 || py == 0 || px == frame_right || py == frame_bottom);
            const uint16_t want = on_frame ? FRAME : cx < c.width && cy < c.height ? pattern_tile(cx, cy) : 0;
            if (s.at(RADAR_X + px, RADAR_Y + py) != want && wrong++ == 0)
                first = std::to_string(px) + "," + std::to_string(py);
        }
    EXPECT_EQ(wrong, 0) << "first wrong radar pixel " << first;
    EXPECT_EQ(run->quit_with_escape(), 0);
}

INSTANTIATE_TEST_SUITE_P(levels, e2e_radar, ::testing::Values(
    radar_case{"400 x 30", 400, 30},
    radar_case{"1000 x 1000", 1000, 1000},
    radar_case{"40 x 30, one pixel a cell", 40, 30}),
    row_name());

// ---- Layers drawn as render and tmxrasterizer draw them

// Three layers: the ground of flat tiles (some flipped, which changes
// nothing of a flat tile), discs on the second, quadrants flipped every
// way on the third, many cells of both empty.
level three_layers()
{
    level lv = make_level(40, 24, 3, tile_cell(0));
    for (int x = 0; x < lv.width; ++x)
        for (int y = 0; y < lv.height; ++y) {
            const uint32_t i = cell_index(lv, x, y);
            lv.layers[0].cells[i] = tile_cell((x + 2 * y) % 4) | ((x + y) % 3 ? 0 : FLIP_H);
            if ((x + y) % 3 == 0)
                lv.layers[1].cells[i] = tile_cell(DISC) | (x % 2 ? FLIP_V : 0);
            if (y % 2 == 0 || x % 3 == 0)
                lv.layers[2].cells[i] = tile_cell(QUADRANTS) | cell_t((x + y) % 8) << 29;
        }
    level_rebuilt(lv);
    return lv;
}

bool under_a_window(int x, int y)
{
    const bool panel = x < 200 && y < 100;
    const bool radar = x <= 100 && y >= 100 && y < 220;
    return panel || radar;
}

// The view's pixels against a picture of the whole level at the same cell
// size, where no window covers the view; the number that differ.
int view_differences(const e2e::screen_image &s, const picture &p, int cell, std::string &first)
{
    const int cols = cell == NEAR_CELL ? 16 : 31, rows = cell == NEAR_CELL ? 11 : 21;
    int wrong = 0;
    for (int y = 0; y < rows * cell && y < p.h; ++y)
        for (int x = 0; x < cols * cell && x < p.w; ++x)
            if (!under_a_window(x, y) && s.at(x, y) != rgb_to_565(p.at(x, y)) && wrong++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") shows " +
                        std::to_string(s.at(x, y)) + ", the picture " + std::to_string(rgb_to_565(p.at(x, y)));
    return wrong;
}

struct picture_case {
    const char *name;
    KeySym zoom_key;
    int cell;
    std::string picture_of;  // the commands, in the folder, that draw saved.map as picture.png
};
NAMED_ROW_PRINTER(picture_case)

class e2e_layers : public ::testing::TestWithParam<picture_case> {};

// The editor shows a level of layers as the tools draw it; with a layer
// hidden (L, H) and saved, as they draw the saved file.
TEST_P(e2e_layers, show_as_the_tools_draw_them)
{
    const picture_case &c = GetParam();
    if (c.picture_of.find("tmxrasterizer") != std::string::npos && std::system("command -v tmxrasterizer > /dev/null"))
        GTEST_SKIP() << "Tiled's tmxrasterizer is not installed (Debian package tiled)";
    level_folder f;
    ASSERT_TRUE(f.make_tiles());
    ASSERT_TRUE(f.put_level("saved.map", three_layers()));
    auto run = open_editor(f, "saved.map");
    run->tap(c.zoom_key);
    bare_view(*run);
    for (int hidden = 0; hidden < 2; ++hidden) {
        if (hidden) {
            run->tap(XK_l);
            run->tap(XK_h);
            save(*run);
            ASSERT_TRUE(f.read("saved.map").layers[1].hidden) << "H hid the second layer";
            run->move(REST_X, REST_Y);
            run->settle(300ms);
        }
        ASSERT_EQ(f.tool(c.picture_of), 0) << "drawing the picture";
        picture p;
        ASSERT_TRUE(read_png(f.path("picture.png"), p));
        std::string first;
        // However slow the frames come, the view shows the level once the keys have acted.
        e2e::screen_image s;
        run->wait_screen([&](const e2e::screen_image &shot) { return view_differences(shot, p, c.cell, first) == 0; },
                         10s, &s);
        s.save_png(::testing::TempDir() + "e2e_layers_" + test_name_of(c.name) + std::to_string(hidden) + ".png");
        EXPECT_EQ(view_differences(s, p, c.cell, first), 0)
            << (hidden ? "the second layer hidden" : "all layers shown") << "; first at " << first;
    }
    EXPECT_EQ(run->quit_with_escape(), 0);
}

INSTANTIATE_TEST_SUITE_P(tools, e2e_layers, ::testing::Values(
    picture_case{"near as render draws it", XK_0, NEAR_CELL, "render saved.map picture.png --tiles tile.dat"},
    picture_case{"far as render draws it", XK_1, FAR_CELL,
                 "render saved.map picture.png --tiles tile.dat --scale 20"},
    picture_case{"near as tmxrasterizer draws its .tmx", XK_0, NEAR_CELL,
                 "export saved.map saved.tmx --tiles tile.dat > /dev/null && QT_QPA_PLATFORM=offscreen "
                 "tmxrasterizer saved.tmx picture.png"}),
    row_name());

// ---- The keys, with undo, on the screen and in the file

// A level of two layers: the ground all tile 1, the layer above empty but
// for tile 2 at LAID.
constexpr cell_pos PAINTED = {12, 8}, LAID = {14, 8};

level two_layers()
{
    level lv = make_level(20, 12, 2, tile_cell(1));
    lv.layers[1].cells[cell_index(lv, LAID.x, LAID.y)] = tile_cell(2);
    level_rebuilt(lv);
    return lv;
}

struct seen_cell {
    cell_pos at;
    int dx, dy;      // pixel in the cell, far zoom
    uint16_t colour;
};

struct key_case {
    const char *name;
    std::vector<std::function<void(e2e::editor_run &)>> keys;  // then the cell PAINTED is clicked
    int layer;
    cell_t painted;                  // the cell PAINTED of that layer in the file
    std::vector<seen_cell> shown;    // on the screen after the keys and the click
    std::vector<seen_cell> undone;   // on the screen after Ctrl+Z, `undos` times
    int undos = 1;                   // the steps the keys and the click made
};
NAMED_ROW_PRINTER(key_case)

class e2e_layer_keys : public ::testing::TestWithParam<key_case> {};

std::function<void(e2e::editor_run &)> key(KeySym k) { return [k](e2e::editor_run &run) { run.tap(k); }; }
std::function<void(e2e::editor_run &)> tile_up(int steps)
{
    return [steps](e2e::editor_run &run) { step_key(run, XK_a, steps); };
}

bool shows(const e2e::screen_image &s, const std::vector<seen_cell> &cells)
{
    for (const seen_cell &c : cells)
        if (s.at(c.at.x * FAR_CELL + c.dx, c.at.y * FAR_CELL + c.dy) != c.colour)
            return false;
    return true;
}

TEST_P(e2e_layer_keys, act_on_the_screen_and_in_the_file_and_undo)
{
    const key_case &c = GetParam();
    level_folder f;
    ASSERT_TRUE(f.make_tiles());
    const level start = two_layers();
    ASSERT_TRUE(f.put_level("keys.map", start));
    auto run = open_editor(f, "keys.map");
    bare_view(*run);
    for (const auto &k : c.keys)
        k(*run);
    run->click(far_px(PAINTED.x), far_px(PAINTED.y));
    run->move(REST_X, REST_Y);
    e2e::screen_image s;
    EXPECT_TRUE(run->wait_screen([&](const e2e::screen_image &shot) { return shows(shot, c.shown); }, 3s, &s))
        << "after the keys";
    save(*run);
    level saved = f.read("keys.map");
    ASSERT_EQ(saved.layers.size(), 2u);
    EXPECT_EQ(level_cell(saved, c.layer, PAINTED), c.painted);

    for (int i = 0; i < c.undos; ++i)
        chord(*run, XK_Control_L, XK_z);
    EXPECT_TRUE(run->wait_screen([&](const e2e::screen_image &shot) { return shows(shot, c.undone); }, 3s, &s))
        << "after Ctrl+Z";
    save(*run);
    saved = f.read("keys.map");
    for (int layer = 0; layer < 2; ++layer) {
        EXPECT_EQ(saved.layers[layer].cells, start.layers[layer].cells) << "layer " << layer << " after Ctrl+Z";
        EXPECT_EQ(saved.layers[layer].hidden, start.layers[layer].hidden) << "layer " << layer << " after Ctrl+Z";
    }
    EXPECT_EQ(run->quit_with_escape(), 0);
}

const uint16_t GROUND = FLAT[1];
const std::vector<seen_cell> GROUND_AT_PAINTED = {{PAINTED, 3, 3, GROUND}, {PAINTED, 16, 16, GROUND}};
// The quadrants tile as a flip shows it: its top-left and bottom-right quadrants' pixels.
std::vector<seen_cell> quadrants(uint16_t top_left, uint16_t bottom_right)
{
    return {{PAINTED, 3, 3, top_left}, {PAINTED, 16, 16, bottom_right}};
}

INSTANTIATE_TEST_SUITE_P(keys, e2e_layer_keys, ::testing::Values(
    key_case{"L paints the layer above, its transparent pixels showing the ground", {key(XK_l), tile_up(QUADRANTS)}, 1,
             tile_cell(QUADRANTS), quadrants(QUADRANT_COLOUR[0], GROUND), GROUND_AT_PAINTED},
    key_case{"X flips the brush left to right", {key(XK_l), tile_up(QUADRANTS), key(XK_x)}, 1,
             tile_cell(QUADRANTS) | FLIP_H, quadrants(QUADRANT_COLOUR[1], QUADRANT_COLOUR[2]), GROUND_AT_PAINTED},
    key_case{"Y flips the brush top to bottom", {key(XK_l), tile_up(QUADRANTS), key(XK_y)}, 1,
             tile_cell(QUADRANTS) | FLIP_V, quadrants(QUADRANT_COLOUR[2], QUADRANT_COLOUR[1]), GROUND_AT_PAINTED},
    key_case{"E erases the ground to black", {key(XK_e)}, 0, CELL_EMPTY, {{PAINTED, 3, 3, 0}, {PAINTED, 16, 16, 0}},
             GROUND_AT_PAINTED},
    key_case{"H hides the layer above, which a paint still goes into", {key(XK_l), key(XK_h), tile_up(3)}, 1,
             tile_cell(3), {{PAINTED, 10, 10, GROUND}, {LAID, 10, 10, GROUND}},
             {{PAINTED, 10, 10, GROUND}, {LAID, 10, 10, FLAT[2]}}, 2}),
    row_name());

// Every new key used on a plain level and its edits undone: the file
// saved is the plain map file, byte for byte, as it was.
TEST(e2e_levels, a_plain_level_stays_the_map_file_byte_for_byte_after_every_new_key)
{
    level_folder f;
    ASSERT_TRUE(f.make_tiles());
    level lv = plain_start_level();
    for (int i = 0; i < int(layer_cells(lv)); ++i)
        lv.layers[0].cells[i] = tile_cell(i % 6);
    level_rebuilt(lv);
    ASSERT_TRUE(f.put_level("plain.map", lv));
    const std::vector<uint8_t> before = encode_level_file(lv);
    ASSERT_EQ(before.size(), 20012u);
    auto run = open_editor(f, "plain.map");
    const auto paint_and_undo = [&] {
        run->click(far_px(12), far_px(8));
        chord(*run, XK_Control_L, XK_z);
    };
    for (KeySym k : {XK_x, XK_y})
        run->tap(k);
    paint_and_undo();
    run->tap(XK_e);
    paint_and_undo();
    for (KeySym k : {XK_l, XK_o, XK_o})
        run->tap(k);
    chord(*run, XK_Shift_L, XK_l);
    run->tap(XK_h);
    chord(*run, XK_Control_L, XK_z);
    chord(*run, XK_Control_L, XK_l);
    run->tap(XK_e);  // the tile in hand again
    paint_and_undo();
    chord(*run, XK_Control_L, XK_z);
    run->key_down(XK_Control_L);
    chord(*run, XK_Shift_L, XK_l);  // the last layer: refused
    run->key_up(XK_Control_L);
    save(*run);
    const fs::path saved = f.path("plain.map");
    std::vector<uint8_t> after(fs::file_size(saved));
    FILE *in = std::fopen(saved.c_str(), "rb");
    ASSERT_TRUE(in);
    EXPECT_EQ(std::fread(after.data(), 1, after.size(), in), after.size());
    std::fclose(in);
    EXPECT_EQ(after, before);
    EXPECT_EQ(run->quit_with_escape(), 0);
}

// ---- Objects

// O draws the outlines of the objects, scaled from the level's cells of
// 32 pixels to the zoom's, with their names; off at start.
TEST(e2e_levels, o_shows_the_objects_outlines_and_names)
{
    level_folder f;
    ASSERT_TRUE(f.make_tiles());
    level lv = make_level(30, 20, 1, tile_cell(0));
    lv.cell_w_px = lv.cell_h_px = 32;
    object_layer things;
    things.name = "things";
    level_object door;
    door.id = 1, door.name = "door", door.x = 320, door.y = 160, door.width = 64, door.height = 32;
    level_object spawn;
    spawn.id = 2, spawn.name = "spawn", spawn.shape = object_shape::point, spawn.x = 480, spawn.y = 320;
    things.objects = {door, spawn};
    lv.object_layers.push_back(things);
    lv.next_object_id = 3;
    level_rebuilt(lv);
    ASSERT_TRUE(f.put_level("things.map", lv));
    auto run = open_editor(f, "things.map");
    bare_view(*run);
    // Far: the door is cells (10, 5) to (12, 6) of 20 pixels: x 200 to 240, y 100 to 120.
    const auto outlined = [](const e2e::screen_image &s) {
        return s.at(220, 100) == OBJECT_CYAN && s.at(200, 110) == OBJECT_CYAN && s.at(240, 115) == OBJECT_CYAN &&
               s.at(220, 120) == OBJECT_CYAN && s.at(300, 200 - 3) == OBJECT_CYAN &&
               s.text_at(220 - 16, 100 - 2 - 8, "door", OBJECT_CYAN);
    };
    e2e::screen_image s = run->screenshot();
    EXPECT_EQ(s.count(200, 0, 639, 439, OBJECT_CYAN), 0) << "off at start";
    run->tap(XK_o);
    EXPECT_TRUE(run->wait_screen(outlined, 3s, &s)) << "far zoom";
    s.save_png(::testing::TempDir() + "e2e_objects.png");
    EXPECT_EQ(s.at(220, 110), FLAT[0]) << "an outline, not filled";
    run->tap(XK_0);
    EXPECT_TRUE(run->wait_screen([](const e2e::screen_image &shot) {
        return shot.at(440, 200) == OBJECT_CYAN && shot.at(400, 220) == OBJECT_CYAN && shot.at(480, 230) == OBJECT_CYAN;
    }, 3s)) << "near zoom";
    run->tap(XK_o);
    EXPECT_TRUE(run->wait_screen([](const e2e::screen_image &shot) {
        return shot.count(200, 0, 639, 439, OBJECT_CYAN) == 0;
    }, 3s)) << "O again hides them";
    EXPECT_EQ(run->quit_with_escape(), 0);
}

}  // namespace
