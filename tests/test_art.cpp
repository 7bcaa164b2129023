// The default datafiles as the editor will read them: shapes and sizes,
// tiles a user can tell apart at the shrunken size, the spots under the
// editor's texts, and builds that come out byte for byte the same, the
// desktop icon too.
#include <allegro.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datafile/datafile_scan.h"
#include "datafile/terrain_record.h"

namespace {

// Every tile number from 0 to 79 is used as an index below, so the first test requires exactly
// this count.
constexpr int TILES = 80;
constexpr int TILE_PX = 40;
constexpr int SMALL_PX = 20;          // the editor's shrunken tile
constexpr int MIN_DIFFERENT_PIXELS = 40;  // a tenth of a shrunken tile
// Levels from 80 to 150 satisfy neither kind of text, so a mid-tone background fails whichever
// colour is written on it.
constexpr int LIGHT_LEVEL = 150;      // black text reads over brighter than this
constexpr int DARK_LEVEL = 80;        // light-grey text reads over darker than this

// A pointer stays null when its datafile did not load, so each test asserts the ones it needs
// before using them.
struct Art {
    DATAFILE *tiles = nullptr;
    DATAFILE *editor = nullptr;
};

// Loads both files once, on the first call, and shares them between the tests. Colour conversion
// is switched off before loading, so the bitmaps keep the depth they have in the file; otherwise
// the checks for 16 bits would test the library's conversion instead of the art.
Art &art()
{
    static Art loaded = [] {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        set_color_depth(16);
        set_color_conversion(COLORCONV_NONE);
        return Art{load_datafile(TESSARN_DATA_DIR "/tile.dat"), load_datafile(TESSARN_DATA_DIR "/tesar.dat")};
    }();
    return loaded;
}

// A loaded datafile carries no count, only an end marker, so the objects are walked until it
// appears. The pointer must not be null.
int count(const DATAFILE *d)
{
    int n = 0;
    while (d[n].type != DAT_END)
        ++n;
    return n;
}

// An object of another type gives null instead of a wrong cast. The index is not checked, so it
// must be below count().
BITMAP *bitmap(const DATAFILE *d, int i)
{
    return d[i].type == DAT_BITMAP ? static_cast<BITMAP *>(d[i].dat) : nullptr;
}

// Brightness 0..255 of the brightest channel mix over a box, both corners included.
int mean_level(BITMAP *bmp, int x1, int y1, int x2, int y2)
{
    // Red, green and blue weigh 3, 6 and 1 tenths, close to how bright they look: pure green gives
    // 255 * 6 / 10 = 153, white 255. The box must contain at least one pixel, because the sum is
    // divided by the number visited.
    long sum = 0, n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x, ++n) {
            int c = getpixel(bmp, x, y);
            sum += (getr16(c) * 3 + getg16(c) * 6 + getb16(c)) / 10;
        }
    return static_cast<int>(sum / n);
}

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(DefaultArt, HoldsTheImagesTheEditorDrawsFrom)
{
    ASSERT_TRUE(art().tiles && art().editor);
    ASSERT_EQ(count(art().tiles), TILES);
    for (int i = 0; i < TILES; ++i) {
        BITMAP *b = bitmap(art().tiles, i);
        ASSERT_TRUE(b) << "tile " << i;
        EXPECT_EQ(b->w, TILE_PX);
        EXPECT_EQ(b->h, TILE_PX);
        EXPECT_EQ(bitmap_color_depth(b), 16);
    }
    // The count comes first as an ASSERT, since the loop below indexes both objects.
    ASSERT_EQ(count(art().editor), 2);
    struct Size { int w, h; } sizes[] = {{118, 40}, {200, 100}};
    for (int i = 0; i < 2; ++i) {
        BITMAP *b = bitmap(art().editor, i);
        ASSERT_TRUE(b) << "object " << i;
        EXPECT_EQ(b->w, sizes[i].w);
        EXPECT_EQ(b->h, sizes[i].h);
        EXPECT_EQ(bitmap_color_depth(b), 16);
    }
}

TEST(DefaultArt, TilesStayApartWhenShrunk)
{
    ASSERT_TRUE(art().tiles);
    std::vector<BITMAP *> small;
    for (int i = 0; i < TILES; ++i) {
        // Source and target must have the same colour depth for stretch_blit, hence the explicit
        // 16.
        small.push_back(create_bitmap_ex(16, SMALL_PX, SMALL_PX));
        stretch_blit(bitmap(art().tiles, i), small.back(), 0, 0, TILE_PX, TILE_PX, 0, 0, SMALL_PX, SMALL_PX);
    }
    // Each pair is compared once, 80 * 79 / 2 = 3160 in all. At least 40 of the 400 pixels must
    // differ, and EXPECT lets one run report every pair that is too close.
    for (int a = 0; a < TILES; ++a)
        for (int b = a + 1; b < TILES; ++b) {
            int different = 0;
            for (int y = 0; y < SMALL_PX; ++y)
                for (int x = 0; x < SMALL_PX; ++x)
                    different += getpixel(small[a], x, y) != getpixel(small[b], x, y);
            EXPECT_GE(different, MIN_DIFFERENT_PIXELS) << "tiles " << a << " and " << b;
        }
    for (BITMAP *s : small)
        destroy_bitmap(s);
}

TEST(DefaultArt, TextSpotsReadInTheirColours)
{
    ASSERT_TRUE(art().editor);
    BITMAP *notice = bitmap(art().editor, 0), *panel = bitmap(art().editor, 1);
    struct Spot { const char *what; BITMAP *bmp; int x1, y1, x2, y2; bool light; };
    // The panel's boxes allow 8 pixels per character and are 8 high: radar, with five letters,
    // spans x 102 to 141. The last field is true where black text needs a bright background, false
    // where light text needs a dark one.
    const Spot spots[] = {
        {"notice line", notice, 20, 15, 116, 23, false},
        {"tile number", panel, 10, 10, 41, 17, false},
        {"radar", panel, 102, 17, 141, 24, true},
        {"grid", panel, 158, 17, 189, 24, true},
        {"load", panel, 102, 47, 133, 54, true},
        {"save", panel, 158, 47, 189, 54, true},
        {"pick", panel, 102, 77, 133, 84, true},
        {"CLS", panel, 158, 77, 181, 84, true},
    };
    for (const Spot &s : spots) {
        int level = mean_level(s.bmp, s.x1, s.y1, s.x2, s.y2);
        if (s.light)
            EXPECT_GT(level, LIGHT_LEVEL) << s.what;
        else
            EXPECT_LT(level, DARK_LEVEL) << s.what;
    }
}

// Each button's outline is its rectangle: the corners carry the outline
// colour and the pixels just outside them do not.
TEST(DefaultArt, ButtonsSitExactlyInTheirRectangles)
{
    ASSERT_TRUE(art().editor);
    BITMAP *panel = bitmap(art().editor, 1);
    struct Button { const char *what; int x1, y1, x2, y2; } buttons[] = {
        {"tile up", 5, 30, 25, 50},   {"tile down", 5, 65, 25, 85}, {"save", 150, 40, 190, 60},
        {"load", 100, 40, 140, 60},   {"CLS", 150, 70, 190, 90},    {"grid", 150, 10, 190, 30},
    };
    for (const Button &b : buttons) {
        // The top left corner supplies the reference colour, so the outline may have any colour.
        // For "tile up" the pixels (4, 29) and (26, 51) outside and (7, 32) inside must differ
        // from (5, 30), which catches a shifted rectangle or one filled with its outline colour.
        int edge = getpixel(panel, b.x1, b.y1);
        EXPECT_EQ(getpixel(panel, b.x2, b.y2), edge) << b.what;
        EXPECT_EQ(getpixel(panel, b.x2, b.y1), edge) << b.what;
        EXPECT_NE(getpixel(panel, b.x1 - 1, b.y1 - 1), edge) << b.what;
        EXPECT_NE(getpixel(panel, b.x2 + 1, b.y2 + 1), edge) << b.what;
        EXPECT_NE(getpixel(panel, b.x1 + 2, b.y1 + 2), edge) << b.what;
    }
}

// Grass, sand and water, and for each pair that meets a tile for every way
// of giving the four corners either, the whole ones the set's own.
TEST(DefaultArt, TheTerrainSetHasEveryTransitionOfItsPairs)
{
    const std::string bytes = slurp(TESSARN_DATA_DIR "/tile.dat");
    const datafile_scan scan = scan_datafile(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    ASSERT_TRUE(scan.ok) << scan.problem;
    std::vector<wang_set> sets;
    std::string problem;
    ASSERT_EQ(read_wang_sets(scan.first_properties, sets, problem), record_found::read) << problem;
    ASSERT_EQ(sets.size(), 1u);
    const wang_set &set = sets[0];
    EXPECT_EQ(set.kind, wang_kind::corner);
    ASSERT_EQ(set.colours.size(), 3u);
    const char *names[] = {"grass", "sand", "water"};
    // Listed in the order of the colours. Ids count colours from 1, with 0 for an unused place, so
    // colour c is found here at c - 1.
    const int whole_tiles[] = {2, 4, 5};
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(set.colours[c].name == names[c] && set.colours[c].tile == whole_tiles[c]) << names[c];
    // Only grass with sand and sand with water are covered. Each of the four bits picks b over a
    // for one corner, which gives 16 combinations per pair.
    for (const auto &[a, b] : {std::pair{1, 2}, std::pair{2, 3}})
        for (int bits = 0; bits < 16; ++bits) {
            // Structured bindings cannot be captured by name in C++17, so a and b are copied into
            // captures of their own.
            auto at = [&, a = a, b = b](int bit) { return uint8_t(bits & bit ? b : a); };
            // Corners sit at the odd places, and the even ones stay 0 in a corner set. With a = 1,
            // b = 2 and bits = 5, bits 1 and 4 choose b, which gives {0, 1, 0, 2, 0, 1, 0, 2}.
            const wang_id want = {0, at(2), 0, at(4), 0, at(8), 0, at(1)};
            int found = 0, tile = -1;
            for (const wang_tile &t : set.tiles)
                if (t.id == want)
                    ++found, tile = t.tile;
            ASSERT_EQ(found, 1) << "terrains " << a << " and " << b << ", corners " << bits;
            // With all corners alike the tile must be the whole one: bits 15 for sand and water
            // means water, tile 5. The other 14 combinations of both pairs make 28, as many as
            // there are tiles from 52 to 79.
            if (bits == 0 || bits == 15)
                EXPECT_EQ(tile, whole_tiles[(bits ? b : a) - 1]);
            else
                EXPECT_TRUE(tile >= 52 && tile < TILES) << tile;
        }
}

TEST(DefaultArt, EveryBuildIsTheSame)
{
    char dir[] = "/tmp/tessarn_art_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    // The tool's normal output is dropped, but its error messages still reach the test log.
    std::string cmd = std::string(MAKE_ART_TOOL) + " " + DAT_TOOL + " " + dir + " > /dev/null";
    ASSERT_EQ(system(cmd.c_str()), 0);
    for (const char *name : {"/tile.dat", "/tesar.dat", "/tessarn.png"}) {
        EXPECT_EQ(slurp(std::string(dir) + name), slurp(std::string(TESSARN_DATA_DIR) + name)) << name;
        unlink((std::string(dir) + name).c_str());
    }
    // rmdir removes only an empty folder, so it succeeds only if the three files unlinked above
    // were all that the tool left.
    EXPECT_EQ(rmdir(dir), 0) << "scratch files left behind";
}
