// The real editor started beside a tile.dat that tessarn-map tiles import
// made from a tileset image: its view shows the image's pixels, each turned
// into the editor's 5-6-5, in the cells that name those tiles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e_harness.h"
#include "tests/tileset_import.h"
#include "tests/png_files.h"

using namespace std::chrono_literals;

namespace {

constexpr int TILE = 40;
constexpr int COLUMNS = 4, ROWS = 2, TILES = COLUMNS * ROWS;
constexpr int LEVEL_COLUMNS = 12, LEVEL_ROWS = 8, LEVEL_TILES = LEVEL_COLUMNS * LEVEL_ROWS;  // the set beside a level
constexpr int LOAD_X = 120, LOAD_Y = 50;  // middle of the panel's load button, panel at (0, 0)
constexpr int MAP_SIDE = 100;

// Red tells the tile, green and blue the place in it; the second set runs blue the other way.
struct colour {
    int r, g, b;
};
colour tile_pixel(int n, int x, int y, int set = 0) { return {(30 * n + 15) % 256, x * 6, set ? 255 - y * 6 : y * 6}; }

uint16_t to_565(colour c)
{
    auto narrow = [](int value, int max) { return int(std::lround(value * max / 255.0)); };
    return uint16_t(narrow(c.r, 31) << 11 | narrow(c.g, 63) << 5 | narrow(c.b, 31));
}

int tile_of_cell(int x, int y, int tiles = TILES) { return (x + 3 * y) % tiles; }

// The tileset image, four tiles across and two down unless told, imported by the tool.
std::vector<uint8_t> imported_tiles(int set = 0, int columns = COLUMNS, int rows = ROWS)
{
    std::vector<uint8_t> px;
    for (int y = 0; y < rows * TILE; ++y)
        for (int x = 0; x < columns * TILE; ++x) {
            const colour c = tile_pixel(y / TILE * columns + x / TILE, x % TILE, y % TILE, set);
            px.insert(px.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
        }
    return tiles_imported_from(columns * TILE, rows * TILE, px);
}

// A map file whose cell (x, y) holds tile_of_cell(x, y, tiles).
std::vector<uint8_t> map_of_all_tiles(int tiles = TILES)
{
    std::vector<uint8_t> file = {'T', 'E', 'S', 'S', 'A', 'R', 'N', 0, 0xe1, 0x7a, 0x14, 0x3f};
    for (int x = 0; x < MAP_SIDE; ++x)
        for (int y = 0; y < MAP_SIDE; ++y)
            file.insert(file.end(), {uint8_t(tile_of_cell(x, y, tiles)), 0});
    return file;
}

struct probe {
    int col, row, dx, dy;  // a screen cell at 40-pixel zoom and a pixel in it
};

// Clear of the panel, the radar, the selection, the grid lines and the
// pointer at its rest.
const std::vector<probe> PROBES = {{6, 0, 1, 1},   {9, 3, 39, 39}, {12, 7, 20, 13},
                                   {15, 10, 38, 2}, {10, 9, 7, 33}, {14, 1, 25, 25}};

bool shows_tile_set(const e2e::screen_image &s, int set, int tiles = TILES)
{
    for (const probe &p : PROBES)
        if (s.at(p.col * TILE + p.dx, p.row * TILE + p.dy) !=
            to_565(tile_pixel(tile_of_cell(p.col, p.row, tiles), p.dx, p.dy, set)))
            return false;
    return true;
}

bool shows_imported_tiles(const e2e::screen_image &s) { return shows_tile_set(s, 0); }

// An editor on these tiles, whose folder holds the map of every tile.
e2e::run_options on_tiles(const std::vector<uint8_t> &tiles)
{
    e2e::run_options options;
    options.copy_tiles = false;
    options.files = {{"tile.dat", tiles}, {"vexa00.map", map_of_all_tiles()}};
    return options;
}

// The near zoom, the map of every tile loaded, and the pointer clear of the probes.
void load_map_of_all_tiles(e2e::editor_run &run)
{
    run.tap(XK_0);
    run.settle();
    run.click(LOAD_X, LOAD_Y);
    run.move(320, 240);
}

// Written beside tile.dat and renamed over it, as the safe write of tessarn-map does.
bool replace_file(const std::string &folder, const std::string &name, const std::vector<uint8_t> &content)
{
    const std::string path = folder + "/" + name, fresh = path + ".new";
    std::ofstream(fresh, std::ios::binary).write(reinterpret_cast<const char *>(content.data()),
                                                  std::streamsize(content.size()));
    return std::rename(fresh.c_str(), path.c_str()) == 0;
}

}  // namespace

TEST(e2e_tiles, the_view_draws_the_pixels_of_an_imported_tileset)
{
    const std::vector<uint8_t> tiles = imported_tiles();
    ASSERT_FALSE(tiles.empty()) << "tessarn-map tiles import made no tile.dat";
    e2e::editor_run run(on_tiles(tiles));
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    load_map_of_all_tiles(run);
    e2e::screen_image shot;
    const bool shown = run.wait_screen(shows_imported_tiles, 10s, &shot);
    shot.save_png(::testing::TempDir() + "e2e_imported_tiles.png");
    EXPECT_TRUE(shown) << "the view never showed the imported tiles; see e2e_imported_tiles.png";
    for (const probe &p : PROBES)
        EXPECT_EQ(shot.at(p.col * TILE + p.dx, p.row * TILE + p.dy),
                  to_565(tile_pixel(tile_of_cell(p.col, p.row), p.dx, p.dy)))
            << "screen cell " << p.col << "," << p.row << " pixel +" << p.dx << ",+" << p.dy;
    EXPECT_EQ(run.quit_with_escape(), 0);
}

// The user's loop: paint in an image tool, import, see it in the editor,
// which reads the new tile.dat within a second or two; a broken one leaves
// the tiles it has and the editor running, with the reason on the readout line.
TEST(e2e_tiles, a_replaced_tile_datafile_is_drawn_and_a_broken_one_refused)
{
    const std::vector<uint8_t> first = imported_tiles(0), second = imported_tiles(1);
    ASSERT_FALSE(first.empty() || second.empty()) << "tessarn-map tiles import made no tile.dat";
    e2e::editor_run run(on_tiles(first));
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    load_map_of_all_tiles(run);
    ASSERT_TRUE(run.wait_screen(shows_imported_tiles, 10s)) << "the first tiles were never shown";

    ASSERT_TRUE(replace_file(run.folder(), "tile.dat", second));
    e2e::screen_image shot;
    const bool redrawn = run.wait_screen([](const e2e::screen_image &s) { return shows_tile_set(s, 1); }, 3s, &shot);
    shot.save_png(::testing::TempDir() + "e2e_reloaded_tiles.png");
    EXPECT_TRUE(redrawn) << "the replaced tile.dat was not drawn within 3 s; see e2e_reloaded_tiles.png\n"
                         << run.console();

    std::vector<uint8_t> broken = second;
    broken.resize(broken.size() / 2);
    ASSERT_TRUE(replace_file(run.folder(), "tile.dat", broken));
    EXPECT_TRUE(run.wait_console("tile.dat changed but is not used", 5s)) << run.console();
    const auto reason_shown = [](const e2e::screen_image &s) { return s.count(165, 450, 639, 457, 0xf7be) > 0; };
    EXPECT_TRUE(run.wait_screen(reason_shown, 2s, &shot)) << "no reason on the readout line";
    shot.save_png(::testing::TempDir() + "e2e_refused_tiles.png");
    EXPECT_TRUE(shows_tile_set(shot, 1)) << "the refused tile.dat took the tiles away";
    EXPECT_TRUE(run.running());
    EXPECT_EQ(run.quit_with_escape(), 0);
}

// A level's tiles travel with it: started from another folder (which has
// the default tiles) on a level whose folder holds its own tile.dat, the
// editor draws the level with those, says so, and reloads that file.
TEST(e2e_tiles, a_level_is_drawn_with_the_tiles_beside_it)
{
    const std::vector<uint8_t> first = imported_tiles(0, LEVEL_COLUMNS, LEVEL_ROWS),
                               second = imported_tiles(1, LEVEL_COLUMNS, LEVEL_ROWS);
    ASSERT_FALSE(first.empty() || second.empty()) << "tessarn-map tiles import made no tile.dat";
    e2e::run_options options;
    options.files = {{"A/tile.dat", first}, {"A/level.map", map_of_all_tiles(LEVEL_TILES)}};
    options.args = {"A/level.map"};
    e2e::editor_run run(options);
    ASSERT_TRUE(run.start_to_first_frame()) << run.console();
    EXPECT_NE(run.console().find("Drawing the 96 tiles of A/tile.dat"), std::string::npos) << run.console();
    run.tap(XK_0);
    run.move(320, 240);
    e2e::screen_image shot;
    const auto shows = [](int set) {
        return [set](const e2e::screen_image &s) { return shows_tile_set(s, set, LEVEL_TILES); };
    };
    const bool shown = run.wait_screen(shows(0), 10s, &shot);
    shot.save_png(::testing::TempDir() + "e2e_tiles_beside_the_level.png");
    EXPECT_TRUE(shown) << "the level was not drawn with A/tile.dat; see e2e_tiles_beside_the_level.png";

    ASSERT_TRUE(replace_file(run.folder(), "A/tile.dat", second));
    EXPECT_TRUE(run.wait_console("A/tile.dat changed: drawing its 96 tiles", 5s)) << run.console();
    EXPECT_TRUE(run.wait_screen(shows(1), 3s, &shot)) << "the replaced A/tile.dat was not drawn";
    EXPECT_EQ(run.quit_with_escape(), 0);
}
