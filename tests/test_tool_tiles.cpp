// tessarn-map tiles: tileset images the tests draw, cut into datafiles that
// the library's own load_datafile reads back pixel by pixel; the way back
// out to a PNG; what a datafile holds; bad input refused with nothing
// written; and Tiled's own tileset files.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/named_rows.h"
#include "tests/tool_harness.h"
#include "view/tile_image.h"

namespace {

constexpr int TILE = TOOL_TILE;
constexpr int TILE_NUMBERS = 65536;

// A pixel as the editor's screen holds it, worked out apart from the tool:
// each 8-bit channel rounded to 5, 6 and 5 bits, red on top.
uint16_t to_565(int r, int g, int b)
{
    // Scales and rounds where a shift would cut off: 128 becomes 16 of 31 and 32 of 63. Opaque
    // magenta, 255, 0, 255, becomes 31 << 11 | 31 = 0xf81f, the mask colour itself.
    auto narrow = [](int value, int max) { return int(std::lround(value * max / 255.0)); };
    return uint16_t(narrow(r, 31) << 11 | narrow(g, 63) << 5 | narrow(b, 31));
}

// The channels are ints, so the paints can reckon with them without wrapping; they are narrowed to
// bytes when pixels are written.
struct rgba {
    int r, g, b, a;
};

// Pixel (x, y) of tile n, a cell of w x h in the image.
using tile_paint = rgba (*)(int n, int x, int y, int w, int h);

// Red tells the tile, green and blue the place in it: a cell cut one pixel
// off, a swapped axis or swapped red and blue all show.
rgba placed(int n, int x, int y, int w, int h) { return {30 * n + 15, x * 255 / (w - 1), y * 255 / (h - 1), 255}; }
// One colour a tile: what any filter must leave as it is.
rgba flat(int n, int, int, int, int) { return {30 * n + 15, 200 - 30 * n, 60 + 25 * n, 255}; }
// Opaque at the left edge, fully transparent at the right.
rgba fading(int n, int x, int y, int w, int h)
{
    // Alpha falls from left to right. In a cell 40 wide, x = 19 has 255 - 124 = 131 and x = 20 has
    // 255 - 130 = 125, so the limit of 128 lies between those two columns and the probes stand on
    // both sides of it.
    const rgba c = placed(n, x, y, w, h);
    return {c.r, c.g, c.b, 255 - x * 255 / (w - 1)};
}

// The left half the mask colour's own magenta, opaque: no pixel of it may come out transparent.
rgba magenta_left(int n, int x, int y, int w, int h)
{
    // In a cell 40 wide the magenta covers x from 0 to 19, which is why the probes of this case
    // stand at 19 and 20.
    return x < w / 2 ? rgba{255, 0, 255, 255} : placed(n, x, y, w, h);
}

// As a cell's neighbour this colour makes a cut that strays into the margin or spacing show up at
// the probes on the tile's edges.
const rgba GAP = {255, 0, 255, 255};  // margins and spacing, a colour no tile has

// A tileset image laid out as Tiled reads one, with pixels over at the
// right and bottom, past the far margin, that are no cell.
struct sheet {
    // The order of these fields is the order in the cases' braces: {40, 40, 3, 2, 2, 3, placed, 7,
    // 5} is 3 x 2 cells of 40 with margin 2, spacing 3, 7 pixels over at the right and 5 at the
    // bottom.
    int tile_w, tile_h, columns, rows, margin = 0, spacing = 0;
    tile_paint paint = placed;
    int over_right = 0, over_bottom = 0;

    // There is one spacing fewer than there are columns. For 3 columns of 40 with margin 2,
    // spacing 3 and 7 pixels over, the width is 4 + 120 + 6 + 7 = 137.
    int width() const { return 2 * margin + columns * tile_w + (columns - 1) * spacing + over_right; }
    int height() const { return 2 * margin + rows * tile_h + (rows - 1) * spacing + over_bottom; }
    // Tiles count from 0 along the rows. Paints with red 30 * n + 15 reach 255 at tile 8, so up to
    // there each tile has its own red within a byte.
    rgba tile_pixel(int n, int x, int y) const { return paint(n, x, y, tile_w, tile_h); }
    std::vector<uint8_t> pixels() const
    {
        std::vector<uint8_t> px;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) {
                // Takes the margin off and then divides by a step of one cell and its spacing.
                // With margin 2, spacing 3 and cells of 40 the step is 43: image column 44 is cx
                // 42, in the gap, and column 45 is cx 43, the first pixel of column 1.
                const int cx = x - margin, cy = y - margin, step_x = tile_w + spacing, step_y = tile_h + spacing;
                // The tests for cx and cy below 0 are needed because % keeps the sign in C++: cx =
                // -1 would give -1, less than tile_w, and pass for column 0. The last two tests
                // leave the pixels past the last cell to GAP.
                const bool in_tile = cx >= 0 && cy >= 0 && cx % step_x < tile_w && cy % step_y < tile_h &&
                                     cx / step_x < columns && cy / step_y < rows;
                const rgba c = in_tile ? tile_pixel(cy / step_y * columns + cx / step_x, cx % step_x, cy % step_y)
                                       : GAP;
                px.insert(px.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(c.a)});
            }
        return px;
    }
};

constexpr uint16_t MASK_565 = 0xf81f;      // the library's mask colour: a transparent pixel
// One step of green above the mask colour, the smallest change that 16 bits can hold there.
constexpr uint16_t MASK_NEIGHBOUR = 0xf83f;  // where an opaque pixel of the mask colour goes

// What pixel (x, y) of imported tile n must be: the cell's pixel under it
// at whole-number enlargement, the mask colour if its alpha is below half,
// else composed over black, and never the mask colour by chance.
uint16_t expected(const sheet &s, int n, int x, int y)
{
    // Integer division picks the cell's pixel. For a cell of 16, x = 0 to 2 give 0, x = 3 and 4
    // give 1, and x = 5 to 7 give 2, the uneven steps of 2.5 times. With the flat paint the choice
    // makes no difference, so the same rule serves the averaged cases.
    const rgba c = s.tile_pixel(n, x * s.tile_w / TILE, y * s.tile_h / TILE);
    if (c.a < 128)
        return MASK_565;
    // Blending is done in 8 bits and narrowed afterwards. With alpha 131, a red of 15 becomes 8
    // before to_565 sees it.
    auto over_black = [&](int v) { return int(std::lround(v * c.a / 255.0)); };
    const uint16_t value = to_565(over_black(c.r), over_black(c.g), over_black(c.b));
    // Opaque pixels that land on the mask colour would be drawn as holes, so they are moved one
    // step of green away.
    return value == MASK_565 ? MASK_NEIGHBOUR : value;
}

// A datafile with the number of objects in it. It owns the data and unloads it at the end, so it
// can be moved but not copied, and bitmaps taken from it must not outlive it.
struct loaded_datafile {
    // The deleter is given here, so the pointer starts out null with unload_datafile ready for
    // whatever load puts in. A null pointer is not passed to the deleter.
    std::unique_ptr<DATAFILE, void (*)(DATAFILE *)> data{nullptr, unload_datafile};
    int objects = 0;
    // Reads the row as 16-bit values with no check of type, depth or range. It is meant for
    // objects that tile_shaped has accepted, with x and y below TILE.
    uint16_t pixel(int n, int x, int y) const
    {
        return reinterpret_cast<uint16_t *>(static_cast<BITMAP *>(data.get()[n].dat)->line[y])[x];
    }
    bool tile_shaped(int n) const
    {
        // The cast alone reads nothing. The type is tested first in the return below, so the
        // bitmap's fields are looked at only when the object is a bitmap.
        BITMAP *bmp = static_cast<BITMAP *>(data.get()[n].dat);
        return data.get()[n].type == DAT_BITMAP && bmp->w == TILE && bmp->h == TILE &&
               bitmap_color_depth(bmp) == 16;
    }
};

// Through the library's own loader, as the editor reads tile.dat.
loaded_datafile load(const std::string &path)
{
    // Has to come before load_datafile, since Allegro makes bitmaps while it loads and must be set
    // up for that.
    start_library();
    loaded_datafile d;
    d.data.reset(load_datafile(path.c_str()));
    // Allegro closes the array with an entry of type DAT_END, and counting stops there. When the
    // file did not load, data is null, the loop does not start and objects stays 0.
    while (d.data && d.data.get()[d.objects].type != DAT_END)
        ++d.objects;
    return d;
}

// Every pixel of every tile alike, and as many tiles.
void expect_same_tiles(const loaded_datafile &a, const loaded_datafile &b)
{
    // The counts must match before the loops, which would otherwise read past the shorter array.
    // ASSERT stops at the first pixel that differs, where EXPECT could print 1600 lines a tile.
    ASSERT_EQ(a.objects, b.objects);
    for (int n = 0; n < a.objects; ++n)
        for (int y = 0; y < TILE; ++y)
            for (int x = 0; x < TILE; ++x)
                ASSERT_EQ(a.pixel(n, x, y), b.pixel(n, x, y)) << "tile " << n << " pixel " << x << "," << y;
}

// Helpers to lay down a sheet as a PNG or a .tsx and to import it, shared by the test classes
// below.
class Tiles : public tool_folder_test {
protected:
    // Returns the full path, so the call can stand straight in a list of arguments.
    std::string write_sheet(const std::string &name, const sheet &s, bool interlaced = false)
    {
        EXPECT_TRUE(write_png_rgba(path(name), s.width(), s.height(), s.pixels(), interlaced));
        return path(name);
    }
    // Takes the grid from the sheet, so the .tsx and the image agree. image_extra goes into the
    // <image> tag as it stands and so has to start with a space, as in the trans attribute.
    std::string write_tsx(const std::string &name, const std::string &image, const sheet &s,
                          const std::string &image_extra = "")
    {
        write_file(dir / name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\" name=\"t\" tilewidth=\"" +
                                   std::to_string(s.tile_w) + "\" tileheight=\"" + std::to_string(s.tile_h) +
                                   "\" spacing=\"" + std::to_string(s.spacing) + "\" margin=\"" +
                                   std::to_string(s.margin) + "\">\n <image source=\"" + image + "\"" + image_extra +
                                   "/>\n</tileset>\n");
        return path(name);
    }
    // args holds the input first, then the datafile, then options. The second is loaded back at
    // the end, so there must be at least two.
    loaded_datafile import(const std::vector<std::string> &args)
    {
        std::vector<std::string> line = {"tiles", "import"};
        line.insert(line.end(), args.begin(), args.end());
        const run_result r = tool(line);
        EXPECT_EQ(r.code, 0) << r.output;
        return load(args[1]);
    }
};

// --- import, read back by the library ---

struct probe {
    // The place is counted in the imported tile of 40 x 40 and not in the cell of the sheet;
    // expected does the scaling back.
    int tile, x, y;
};

struct import_case {
    const char *name;
    sheet layout;
    std::vector<std::string> options;  // after IN and OUT
    bool from_tsx;                     // a .tsx beside the image names it and its grid
    bool interlaced;
    const char *says;                  // on the console
    std::vector<probe> probes;
};
NAMED_ROW_PRINTER(import_case)

class TilesImport : public Tiles, public ::testing::WithParamInterface<import_case> {};

// Draws the sheet, imports it through the command and loads the result through Allegro, then
// compares chosen pixels with what expected works out without the tool's code.
TEST_P(TilesImport, CutsEveryCellIntoATileTheLibraryLoads)
{
    const import_case &c = GetParam();
    const std::string png = write_sheet("set.png", c.layout, c.interlaced);
    // The image is written in both cases; with a .tsx the tool is given that file and has to find
    // set.png beside it.
    const std::string in = c.from_tsx ? write_tsx("set.tsx", "set.png", c.layout) : png;
    std::vector<std::string> line = {"tiles", "import", in, path("tile.dat")};
    line.insert(line.end(), c.options.begin(), c.options.end());
    const run_result r = tool(line);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;

    const loaded_datafile d = load(path("tile.dat"));
    ASSERT_NE(d.data, nullptr) << "load_datafile refused the file";
    // The count comes from the layout's cells, so pixels left over at an edge must not turn into a
    // tile.
    ASSERT_EQ(d.objects, c.layout.columns * c.layout.rows);
    // Every object is tested for its shape first, because pixel below reads rows without a check.
    for (int n = 0; n < d.objects; ++n)
        ASSERT_TRUE(d.tile_shaped(n)) << "object " << n;
    for (const probe &p : c.probes)
        EXPECT_EQ(d.pixel(p.tile, p.x, p.y), expected(c.layout, p.tile, p.x, p.y))
            << "tile " << p.tile << " pixel " << p.x << "," << p.y;
}

// Uses tiles 4 and 5, so a layout given these probes needs at least six tiles.
const std::vector<probe> CORNERS_AND_INSIDE = {{0, 0, 0}, {0, 39, 39}, {4, 39, 0}, {5, 17, 23}, {5, 0, 39}};

// With no --filter, cells of 20 x 20 go by nearest neighbour, 40 being a whole multiple, and cells
// of 32 x 20 by area average. Averaged cases use the flat paint, whose colour no average changes.
// The 39 pixels over at the bottom are the most that can be left, as one more would be a further
// row.
INSTANTIATE_TEST_SUITE_P(
    Each, TilesImport,
    ::testing::Values(
        import_case{"tiles of 40 with margin and spacing", {40, 40, 3, 2, 2, 3}, {"--margin", "2", "--spacing", "3"},
                    false, false, "6 tiles from", CORNERS_AND_INSIDE},
        import_case{"20 x 20 tileset scaled by 2", {20, 20, 4, 2}, {"--tile", "20"}, false, false,
                    "cells of 20 x 20 scaled to 40 x 40 by nearest neighbour",
                    {{0, 0, 0}, {0, 1, 1}, {5, 39, 39}, {5, 21, 10}, {7, 2, 37}}},
        import_case{"Tiled tileset beside its image", {20, 20, 3, 2, 1, 2}, {}, true, false, "6 tiles from",
                    {{0, 0, 0}, {1, 39, 0}, {4, 20, 21}, {5, 39, 39}}},
        import_case{"cells of 32 x 20 averaged", {32, 20, 2, 2, 1, 1, flat}, {"--tile", "32x20", "--margin", "1", "--spacing", "1"},
                    false, false, "cells of 32 x 20 scaled to 40 x 40 by area average",
                    {{0, 0, 0}, {1, 39, 39}, {2, 0, 39}, {3, 39, 0}, {3, 20, 20}}},
        import_case{"interlaced PNG", {40, 40, 2, 3}, {}, false, true, "6 tiles from", CORNERS_AND_INSIDE},
        import_case{"transparency below half the mask colour, over black above", {40, 40, 3, 2, 0, 0, fading}, {},
                    false, false, "6 tiles from", {{0, 0, 0}, {0, 19, 5}, {0, 20, 5}, {0, 39, 5}, {4, 20, 20},
                                                   {5, 30, 39}}},
        import_case{"opaque magenta moves to the nearest colour", {40, 40, 2, 1, 0, 0, magenta_left}, {}, false,
                    false, "2 tiles from", {{0, 0, 0}, {0, 19, 39}, {0, 20, 0}, {1, 5, 5}}},
        import_case{"transparency scaled by 2", {20, 20, 2, 1, 0, 0, fading}, {"--tile", "20"}, false, false,
                    "by nearest neighbour", {{0, 0, 0}, {0, 18, 3}, {0, 22, 3}, {1, 39, 39}}},
        import_case{"pixels over at the right", {40, 40, 3, 2, 0, 0, placed, 10, 0}, {}, false, false,
                    "set.png: left out 10 pixels at the right, past the last whole cell", CORNERS_AND_INSIDE},
        import_case{"pixels over at the bottom", {40, 40, 3, 2, 0, 0, placed, 0, 39}, {}, false, false,
                    "set.png: left out 39 pixels at the bottom, past", CORNERS_AND_INSIDE},
        import_case{"pixels over at both edges, margin and spacing", {40, 40, 3, 2, 2, 3, placed, 7, 5},
                    {"--margin", "2", "--spacing", "3"}, false, false,
                    "left out 7 pixels at the right and 5 pixels at the bottom", CORNERS_AND_INSIDE},
        // 16 to 40 is 2.5 times: every new pixel must be one of the cell's
        // own, which the probes at the 3-2-3 steps between them check.
        import_case{"pixel art by 2.5 stays sharp", {16, 16, 3, 2}, {"--tile", "16", "--filter", "nearest"}, false,
                    false, "cells of 16 x 16 scaled to 40 x 40 by nearest neighbour",
                    {{0, 2, 2}, {0, 3, 3}, {1, 4, 5}, {4, 39, 39}, {5, 7, 8}}},
        import_case{"a Tiled tileset with a filter", {16, 16, 2, 1, 1, 1}, {"--filter", "nearest"}, true, false,
                    "by nearest neighbour", {{0, 2, 3}, {1, 5, 39}}},
        import_case{"area average asked for", {20, 20, 2, 2, 0, 0, flat}, {"--tile", "20", "--filter", "area"}, false,
                    false, "cells of 20 x 20 scaled to 40 x 40 by area average", {{0, 0, 0}, {3, 39, 39}}}),
    row_name());

TEST_F(Tiles, TheTransparentColourOfATsxBecomesTheMaskColour)
{
    const sheet s{20, 20, 2, 1};
    write_sheet("set.png", s);
    // The first pixel of tile 1 is red 45 with no green or blue, so trans is 2d0000. Tile 0 starts
    // with red 15, which the key must leave alone.
    const rgba key = s.tile_pixel(1, 0, 0);
    // Room for six hex digits and the closing null.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02x%02x%02x", key.r, key.g, key.b);
    const loaded_datafile d = import({write_tsx("set.tsx", "set.png", s, std::string(" trans=\"") + hex + "\""),
                                      path("tile.dat")});
    ASSERT_EQ(d.objects, 2);
    // At twice the size, tile pixels (0, 0) and (1, 1) both come from cell pixel (0, 0), the key.
    // Pixel (2, 0) comes from cell pixel (1, 0), which has some green and must stay opaque.
    EXPECT_EQ(d.pixel(1, 0, 0), MASK_565);
    EXPECT_EQ(d.pixel(1, 1, 1), MASK_565);
    EXPECT_EQ(d.pixel(1, 2, 0), expected(s, 1, 2, 0));
    EXPECT_EQ(d.pixel(0, 0, 0), expected(s, 0, 0, 0));
}

// --- the way back out ---

TEST_F(Tiles, ExportThenImportGivesTheSamePixels)
{
    // Cells of 40 need no scaling, and fading makes the right half of each tile transparent. So
    // the export has to carry the mask colour out in a form that import turns back into it.
    const sheet s{40, 40, 3, 2, 0, 0, fading};
    const loaded_datafile first = import({write_sheet("set.png", s), path("a.dat")});
    const run_result out = tool({"tiles", "export", path("a.dat"), path("atlas.png")});
    ASSERT_EQ(out.code, 0) << out.output;
    // The atlas takes the sheet's 3 columns that a.dat records, so it is the sheet again.
    const loaded_datafile back = import({path("atlas.png"), path("b.dat")});
    expect_same_tiles(first, back);
}

// Does the round trip with the tiles that come with the program and not a drawn sheet. The second
// import writes into the test's folder, so the shipped file is just read.
TEST_F(Tiles, TheDefaultTilesComeBackAsTheyWere)
{
    const std::string defaults = TESSARN_DATA_DIR "/tile.dat";
    ASSERT_EQ(tool({"tiles", "export", defaults, path("defaults.png")}).code, 0);
    const loaded_datafile back = import({path("defaults.png"), path("tile.dat")});
    expect_same_tiles(load(defaults), back);
}

TEST_F(Tiles, ExportLaysTheTilesOutInTheColumnsAsked)
{
    // Four tiles at 3 columns leave a second row with tile 3 and two cells over. Tiles of one
    // colour let the test read a pixel anywhere inside them.
    const sheet s{40, 40, 2, 2, 0, 0, flat};
    import({write_sheet("set.png", s), path("four.dat")});
    const run_result r = tool({"tiles", "export", path("four.dat"), path("out.png"), "--columns", "3"});
    ASSERT_EQ(r.code, 0) << r.output;
    picture pic;
    ASSERT_TRUE(read_png(path("out.png"), pic));
    // Needed before tile_placeholder and getpixel further down, which use Allegro bitmaps.
    start_library();
    // The size is asserted before pixels are read, so that a picture of another shape does not
    // lead to reads outside it.
    ASSERT_EQ(pic.w, 3 * TILE);
    ASSERT_EQ(pic.h, 2 * TILE);
    // Pixel (85, 5) lies in the third column, tile 2; the next line reads tile 3 at the start of
    // the second row. The expected 16-bit colour is widened by from_565 because the picture holds
    // 8-bit channels.
    EXPECT_EQ(pic.at(2 * TILE + 5, 5), from_565(expected(s, 2, 0, 0)));
    EXPECT_EQ(pic.at(5, TILE + 5), from_565(expected(s, 3, 0, 0)));
    // The cells with no tile must show the placeholder, which import leaves out again. Cell 4,
    // right after the last tile, is compared at two corners and a point inside.
    BITMAP *placeholder = tile_placeholder();
    for (const auto &[x, y] : std::vector<std::pair<int, int>>{{0, 0}, {13, 27}, {39, 39}})
        EXPECT_EQ(pic.at(TILE + x, TILE + y), from_565(getpixel(placeholder, x, y))) << "cell 4 pixel " << x << "," << y;
}

// --- what a datafile holds ---

struct info_case {
    const char *name;
    // A plain function pointer, which a lambda without captures turns into. It makes or names the
    // datafile when the test runs, with the fixture to write into.
    std::string (*datafile)(Tiles &t);
    int code;
    // Pieces of the output, each looked for by itself, so their order and what stands between them
    // are not tested.
    std::vector<std::string> says;
};
NAMED_ROW_PRINTER(info_case)

class TilesInfo : public Tiles, public ::testing::WithParamInterface<info_case> {
public:
    // Two tiles, a smaller bitmap and a block of data, packed by the library's dat utility.
    std::string mixed()
    {
        // Two bitmaps of tile size, one of 32 x 32 and a text, so that the objects the editor can
        // draw and those it cannot lie in one file.
        write_file(dir / "a.bmp", flat_bmp({255, 0, 0}));
        write_file(dir / "b.bmp", flat_bmp({0, 0, 255}));
        write_file(dir / "small.bmp", flat_bmp({0, 255, 0}, 32, 32));
        write_file(dir / "notes.txt", "not a picture");
        const std::string out = path("mixed.dat");
        // The order counts, since the case names objects by number: the two good bitmaps are 0 and
        // 1, the small one 2 and the text 3. Each run adds one file to the same datafile.
        for (const auto &[file, type] : std::vector<std::pair<std::string, std::string>>{
                 {"a.bmp", "BMP"}, {"b.bmp", "BMP"}, {"small.bmp", "BMP"}, {"notes.txt", "DATA"}}) {
            const run_result r =
                run_program({DAT_TOOL, "-bpp", "16", "-n0", "-s1", "-t", type, "-a", out, path(file)}, dir / "dat.log");
            EXPECT_EQ(r.code, 0) << r.output;
        }
        return out;
    }
};

TEST_P(TilesInfo, TellsWhatTheEditorDrawsAndWhy)
{
    // Done before the command line is put together, since for some cases this call writes the
    // file.
    const std::string datafile = GetParam().datafile(*this);
    const run_result r = tool({"tiles", "info", datafile});
    EXPECT_EQ(r.code, GetParam().code) << r.output;
    for (const std::string &line : GetParam().says)
        EXPECT_NE(r.output.find(line), std::string::npos) << "missing: " << line << "\n" << r.output;
}

// The exit code tells whether the editor would take the file as tile.dat, not whether it is a
// datafile: tesar.dat ends in 1 and still has its objects listed. The mixed case may cast its
// Tiles to TilesInfo, because these cases run in that class alone.
INSTANTIATE_TEST_SUITE_P(
    Each, TilesInfo,
    ::testing::Values(
        info_case{"the default tiles", [](Tiles &) { return std::string(TESSARN_DATA_DIR "/tile.dat"); }, 0,
                  {"loads in the editor as tile.dat", "objects: 80\n",
                   "objects 0 to 79: bitmap of 40 x 40 at 16 bits", "placeholder: 0 of the objects",
                   "tile numbers 80 to 65535 have no object"}},
        info_case{"a bitmap too small and a block of data",
                  [](Tiles &t) { return static_cast<TilesInfo &>(t).mixed(); }, 0,
                  {"loads in the editor as tile.dat", "objects 0 to 1: bitmap of 40 x 40 at 16 bits",
                   "placeholder: 2 of the objects",
                   "object 2: bitmap of 32 x 32 at 16 bits: the editor draws only 40 x 40",
                   "object 3: type DATA, not a bitmap"}},
        info_case{"the editor's own art", [](Tiles &) { return std::string(TESSARN_DATA_DIR "/tesar.dat"); }, 1,
                  {"does not load in the editor as tile.dat: object 0 must be a bitmap of 40 x 40",
                   "object 1: bitmap of 200 x 100 at 16 bits"}},
        info_case{"no datafile at all",
                  [](Tiles &t) {
                      write_file(t.path("x.dat"), "hello");
                      return t.path("x.dat");
                  },
                  1, {"not a datafile"}}),
    row_name());

// --- bad input ---

// A PNG of only a header saying w x h, an empty start of the pixels and an
// end: enough for the checks made before any pixel is read.
std::string png_header_only(uint32_t w, uint32_t h, bool interlaced)
{
    std::string ihdr;
    // PNG numbers have their highest byte first, so a width of 40000 is written as 00 00 9c 40.
    for (uint32_t side : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr += char(side >> shift);
    // 8 bits a channel, colour type 6 for red, green, blue and alpha, then compression, filter and
    // interlacing. The braces make a string of single chars, so the zeros stay in it, where a
    // plain literal would end at the first one.
    ihdr += std::string{8, 6, 0, 0, char(interlaced ? 1 : 0)};
    // The length 8 is given for the signature, and png_chunk builds the chunks after it. With no
    // pixel data a picture of any size is a tiny file, so a refusal has to come from the header.
    return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", ihdr) + png_chunk("IDAT", "") +
           png_chunk("IEND", "");
}

// One command that must fail. The names in args are relative, since the test runs the tool in its
// own folder, and so the messages hold bare names such as gone.png.
struct refusal {
    const char *name;
    std::function<void(Tiles &)> lay_down;  // the input files, in the test's folder
    std::vector<std::string> args;          // run in the test's folder
    int code;
    const char *says;
    // Given in the braces just by the rows that write something other than out.dat; the export
    // rows name a picture.
    const char *output = "out.dat";         // holds OLD before and must still hold it after
};
NAMED_ROW_PRINTER(refusal)

const std::string OLD = "the datafile from before, which must stay\n";

class TilesRefuse : public Tiles, public ::testing::WithParamInterface<refusal> {};

TEST_P(TilesRefuse, SaysWhyAndWritesNothing)
{
    const refusal &c = GetParam();
    c.lay_down(*this);
    // Written after lay_down, so the old text is in place when the command starts, whatever the
    // row's own files are.
    write_file(dir / c.output, OLD);
    std::vector<std::string> line = {"tiles"};
    line.insert(line.end(), c.args.begin(), c.args.end());
    const run_result r = tool(line, dir);
    EXPECT_EQ(r.code, c.code) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    // The old text must be there unchanged, so the tool may not open or empty its output before it
    // has found the input good.
    EXPECT_EQ(read_file(dir / c.output), OLD);
    // A file whose name starts with a dot would be a half-written one that the tool had not
    // cleared away after failing.
    for (const auto &entry : fs::directory_iterator(dir))
        EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
}

// For rows whose command needs no input of the test's making: the arguments are refused, the file
// is meant to be absent, or it comes with the program.
void nothing(Tiles &) {}
std::function<void(Tiles &)> file(const std::string &name, const std::string &bytes)
{
    // Captures copies of the name and bytes, since the row keeps the function after the arguments
    // are gone.
    return [=](Tiles &t) { write_file(t.path(name), bytes); };
}
std::function<void(Tiles &)> sheet_file(const std::string &name, sheet s)
{
    return [=](Tiles &t) { EXPECT_TRUE(write_png_rgba(t.path(name), s.width(), s.height(), s.pixels())); };
}
// A good PNG cut off two thirds of the way through its pixels.
std::function<void(Tiles &)> damaged_file(const std::string &name, sheet s)
{
    // Writes the whole PNG and then replaces it with the first two thirds. The start stays good,
    // so the file is still known as a PNG and fails while its pixels are read.
    return [=](Tiles &t) {
        EXPECT_TRUE(write_png_rgba(t.path(name), s.width(), s.height(), s.pixels()));
        const std::string bytes = read_file(t.path(name));
        write_file(t.path(name), bytes.substr(0, bytes.size() * 2 / 3));
    };
}

// Two cells, each the editor's placeholder.
void placeholders_only(Tiles &t)
{
    // The placeholder is an Allegro bitmap, so the library must be set up before it is asked for.
    start_library();
    BITMAP *placeholder = tile_placeholder();
    std::vector<uint8_t> px;
    for (int y = 0; y < TILE; ++y)
        for (int x = 0; x < 2 * TILE; ++x) {
            // x % TILE draws the same placeholder in both cells. The 16-bit colours are widened to
            // the 8-bit channels a PNG takes, and import must know them again after narrowing.
            const rgb c = from_565(getpixel(placeholder, x % TILE, y));
            px.insert(px.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
        }
    EXPECT_TRUE(write_png_rgba(t.path("p.png"), 2 * TILE, TILE, px));
}

// 900 tiles of one pixel each: more than one column of a PNG holds.
void nine_hundred_tiles(Tiles &t)
{
    // The flat paint is needed for cells of one pixel: placed divides by w - 1, which would be 0.
    // In a single column these 900 tiles are 900 * 40 = 36000 pixels tall, over the 32768 a side
    // may have, while 2 columns make 18000. The upper limit of 819 columns is 32760 pixels wide.
    const sheet dots{1, 1, 30, 30, 0, 0, flat};
    EXPECT_TRUE(write_png_rgba(t.path("dots.png"), dots.width(), dots.height(), dots.pixels()));
    const run_result r = t.tool({"tiles", "import", t.path("dots.png"), t.path("many.dat"), "--tile", "1"});
    EXPECT_EQ(r.code, 0) << r.output;
}

std::function<void(Tiles &)> fifo(const std::string &name, const std::string &tsx = "")
{
    return [=](Tiles &t) {
        // Opening a FIFO to read waits until something writes to it, so a tool that did not look
        // at the kind of file first would hang here and not fail.
        EXPECT_EQ(mkfifo(t.path(name).c_str(), 0644), 0);
        // With a .tsx named, the FIFO is reached through its <image>, so the check has to cover
        // files named inside the input too.
        if (!tsx.empty())
            write_file(t.path(tsx), "<tileset tilewidth=\"8\" tileheight=\"8\"><image source=\"" + name + "\"/></tileset>");
    };
}

// A .tsx of two 8 x 8 cells with what is given inside it, and its picture.
std::function<void(Tiles &)> terrain_tsx(const std::string &inside)
{
    return [=](Tiles &t) {
        // Two cells of 8 x 8 side by side, so tile ids 0 and 1 exist and the rows that name 2 and
        // 9 point past the sheet.
        EXPECT_TRUE(write_png_rgba(t.path("a.png"), 16, 8, sheet{8, 8, 2, 1}.pixels()));
        write_file(t.path("a.tsx"), "<tileset name=\"t\" tilewidth=\"8\" tileheight=\"8\"><image source=\"a.png\"/>" +
                                        inside + "</tileset>");
    };
}
// Leaves <wangset> and <wangsets> open, and the rows add their tile and close both. A Wang id
// counts colours from 1 with 0 for none, so with two colours 3 is the first number that is wrong.
const std::string SET_OF_TWO = "<wangsets><wangset name=\"s\" type=\"corner\" tile=\"-1\">"
                               "<wangcolor name=\"a\" color=\"#ff0000\" tile=\"-1\" probability=\"1\"/>"
                               "<wangcolor name=\"b\" color=\"#00ff00\" tile=\"-1\" probability=\"1\"/>";

// The image stands inside <tile> and not under <tileset>, which is what makes it a collection.
// a.png is not laid down with it, so the refusal must come before the picture is opened.
const std::string COLLECTION_TSX = "<tileset name=\"c\" tilewidth=\"40\" tileheight=\"40\">"
                                   "<tile id=\"0\"><image source=\"a.png\"/></tile></tileset>";

// Code 2 stands for a command line that is wrong and 1 for input that is. Several rows with code 2
// name an a.png that does not exist, which shows that the arguments are checked before files are
// opened. 257 x 256 cells make 65792 tiles, one row of 256 more than the numbers allow, and the
// interlaced picture is within the side limit but has 20000000 pixels.
INSTANTIATE_TEST_SUITE_P(
    Each, TilesRefuse,
    ::testing::Values(
        refusal{"no such image", nothing, {"import", "gone.png", "out.dat"}, 1, "cannot open gone.png"},
        refusal{"not a PNG", file("a.png", "GIF89a, not a PNG at all"), {"import", "a.png", "out.dat"}, 1,
                "a.png is not a PNG image"},
        refusal{"damaged PNG", damaged_file("a.png", {40, 40, 4, 4}), {"import", "a.png", "out.dat"}, 1,
                "a.png is a damaged PNG"},
        refusal{"no tiles", sheet_file("a.png", {30, 30, 1, 1}), {"import", "a.png", "out.dat"}, 1,
                "the image of 30 x 30 pixels holds no tile"},
        refusal{"more than 65536 tiles", sheet_file("a.png", {1, 1, 257, 256, 0, 0, flat}),
                {"import", "a.png", "out.dat", "--tile", "1"}, 1, "holds 65792 tiles; a tile datafile holds at most 65536"},
        refusal{"an image too large", file("a.png", png_header_only(40000, 40, false)),
                {"import", "a.png", "out.dat"}, 1, "a.png is too large: 40000 x 40 pixels, at most 32768 a side"},
        refusal{"an interlaced image too large", file("a.png", png_header_only(5000, 4000, true)),
                {"import", "a.png", "out.dat"}, 1, "interlaced PNG of 20000000 pixels, too large to read"},
        refusal{"only placeholders", placeholders_only, {"import", "p.png", "out.dat"}, 1,
                "every cell shows the editor's placeholder, so there is no tile"},
        refusal{"tsx not XML", file("a.tsx", "<tileset tilewidth="), {"import", "a.tsx", "out.dat"}, 1,
                "a.tsx is not well-formed XML"},
        refusal{"tsx of a collection of images", file("a.tsx", COLLECTION_TSX), {"import", "a.tsx", "out.dat"}, 1,
                "a collection of images cannot be cut into tiles"},
        refusal{"tsx without a tile size", file("a.tsx", "<tileset><image source=\"a.png\"/></tileset>"),
                {"import", "a.tsx", "out.dat"}, 1, "<tileset> needs tilewidth"},
        refusal{"tsx naming a missing image", file("a.tsx", "<tileset tilewidth=\"8\" tileheight=\"8\"><image source=\"gone.png\"/></tileset>"),
                {"import", "a.tsx", "out.dat"}, 1, "cannot open gone.png"},
        refusal{"FIFO as the image", fifo("f.png"), {"import", "f.png", "out.dat"}, 1,
                "tiles import: f.png is a FIFO, not a regular file"},
        refusal{"tsx naming a FIFO", fifo("f.png", "a.tsx"), {"import", "a.tsx", "out.dat"}, 1,
                "tiles import: f.png is a FIFO, not a regular file"},
        refusal{"tsx tile width beyond 32 bits",
                file("a.tsx", "<tileset tilewidth=\"99999999999\" tileheight=\"40\"><image source=\"a.png\"/></tileset>"),
                {"import", "a.tsx", "out.dat"}, 1, "a.tsx: tilewidth \"99999999999\" is not a number from 1 to 512"},
        refusal{"tsx spacing with letters after it",
                file("a.tsx", "<tileset tilewidth=\"8\" tileheight=\"8\" spacing=\"2px\"><image source=\"a.png\"/></tileset>"),
                {"import", "a.tsx", "out.dat"}, 1, "a.tsx: spacing \"2px\" is not a number from 0 to 4096"},
        refusal{"a terrain set of a type of its own",
                terrain_tsx("<wangsets><wangset name=\"s\" type=\"hexagon\" tile=\"-1\"/></wangsets>"),
                {"import", "a.tsx", "out.dat"}, 1, "<wangset name=\"s\"> type is \"hexagon\", not corner, edge or mixed"},
        refusal{"a Wang id naming a colour the set lacks",
                terrain_tsx(SET_OF_TWO + "<wangtile tileid=\"0\" wangid=\"0,1,0,3,0,1,0,1\"/></wangset></wangsets>"),
                {"import", "a.tsx", "out.dat"}, 1,
                "<wangtile> wangid \"0,1,0,3,0,1,0,1\" is not eight colours of <wangset name=\"s\"> (0 to 2)"},
        refusal{"a Wang id of seven places",
                terrain_tsx(SET_OF_TWO + "<wangtile tileid=\"0\" wangid=\"0,1,0,1,0,1,0\"/></wangset></wangsets>"),
                {"import", "a.tsx", "out.dat"}, 1, "wangid \"0,1,0,1,0,1,0\" is not eight colours"},
        refusal{"a terrain tile past the sheet",
                terrain_tsx(SET_OF_TWO + "<wangtile tileid=\"2\" wangid=\"0,1,0,1,0,1,0,1\"/></wangset></wangsets>"),
                {"import", "a.tsx", "out.dat"}, 1, "terrain set \"s\" names tile 2, past the 2 cells of the sheet"},
        refusal{"a terrain colour that is none", terrain_tsx("<wangsets><wangset name=\"s\" type=\"edge\" tile=\"-1\">"
                                                             "<wangcolor name=\"a\" color=\"red\"/></wangset></wangsets>"),
                {"import", "a.tsx", "out.dat"}, 1, "<wangcolor name=\"a\"> color is \"red\", not #rrggbb"},
        refusal{"a probability below 0", terrain_tsx("<tile id=\"1\" probability=\"-0.5\"/>"),
                {"import", "a.tsx", "out.dat"}, 1, "<tile id=\"1\"> probability is \"-0.5\", not a number of 0 or more"},
        refusal{"a probability for a tile past the sheet", terrain_tsx("<tile id=\"9\" probability=\"2\"/>"),
                {"import", "a.tsx", "out.dat"}, 1, "a <tile> with a probability names tile 9, past the 2 cells"},
        refusal{"tsx and options", file("a.tsx", COLLECTION_TSX), {"import", "a.tsx", "out.dat", "--tile", "20"}, 2,
                "a .tsx gives the tile size, margin and spacing itself"},
        refusal{"tile size zero", nothing, {"import", "a.png", "out.dat", "--tile", "0"}, 2, "--tile is W or WxH"},
        refusal{"tile size half given", nothing, {"import", "a.png", "out.dat", "--tile", "20x"}, 2, "--tile is W or WxH"},
        refusal{"margin not a number", nothing, {"import", "a.png", "out.dat", "--margin", "-1"}, 2, "--margin is a number"},
        refusal{"no such filter", nothing, {"import", "a.png", "out.dat", "--filter", "bilinear"}, 2,
                "--filter is nearest or area"},
        refusal{"tsx and a filter unknown", file("a.tsx", COLLECTION_TSX), {"import", "a.tsx", "out.dat", "--filter", "x"},
                2, "--filter is nearest or area"},
        refusal{"image of another kind", nothing, {"import", "a.bmp", "out.dat"}, 2, "ends in .png or .tsx"},
        refusal{"datafile named otherwise", nothing, {"import", "a.png", "out.png"}, 2, "ends in .dat", "out.png"},
        refusal{"export of no tile datafile", nothing, {"export", TESSARN_DATA_DIR "/tesar.dat", "out.png"}, 1,
                "object 0 is not a 40 x 40 bitmap", "out.png"},
        refusal{"export in no columns", nothing, {"export", TESSARN_DATA_DIR "/tile.dat", "out.png", "--columns", "0"},
                2, "--columns is a number from 1 to 819", "out.png"},
        refusal{"export in more columns than a PNG holds", nothing,
                {"export", TESSARN_DATA_DIR "/tile.dat", "out.png", "--columns", "25001"}, 2,
                "--columns is a number from 1 to 819", "out.png"},
        refusal{"export taller than a PNG holds", nine_hundred_tiles, {"export", "many.dat", "out.png", "--columns", "1"},
                1, "900 tiles at --columns 1 make a picture 36000 pixels tall; a side is at most 32768, so give "
                   "--columns from 2 to 819", "out.png"},
        refusal{"export to another kind", nothing, {"export", TESSARN_DATA_DIR "/tile.dat", "out.bmp"}, 2,
                "ends in .png", "out.bmp"},
        refusal{"no tiles command", nothing, {"draw"}, 2, "unknown tiles command draw"}),
    row_name());

// --- Tiled's own tileset files ---

const std::vector<std::string> HEADLESS_QT = {"QT_QPA_PLATFORM=offscreen"};

// Tiled reads a JSON tileset the test writes and writes it out as .tsx in
// its own words; tiles import of that .tsx and of the image with the same
// grid on the command line must give the same tiles.
struct tiled_case {
    const char *name;
    // For the row made by tiles export, the tile size, margin and spacing come from here, while
    // the picture's width and height are read from the PNG.
    sheet layout;
    bool from_tiles_export;  // the image is what tiles export made of the default tiles
};
NAMED_ROW_PRINTER(tiled_case)

class TiledTileset : public Tiles, public ::testing::WithParamInterface<tiled_case> {};

// The image is the same on both ways into import: once through a .tsx that Tiled wrote from the
// test's JSON, once with the grid given as options. Equal tiles mean that the tool reads Tiled's
// own wording of the grid as it was meant.
TEST_P(TiledTileset, ATsxTiledWroteImportsAsItsImageDoes)
{
    // Tested before any file is made, so a machine without Tiled skips the test.
    if (access(TILED_BINARY, X_OK) != 0)
        GTEST_SKIP() << "Tiled is not installed (Debian package tiled); " << TILED_BINARY << " not found";
    const tiled_case &c = GetParam();
    int w = c.layout.width(), h = c.layout.height();
    if (c.from_tiles_export) {
        ASSERT_EQ(tool({"tiles", "export", TESSARN_DATA_DIR "/tile.dat", path("set.png")}).code, 0);
        picture pic;
        ASSERT_TRUE(read_png(path("set.png"), pic));
        // The exported picture's real size goes into the JSON, so it fits the image even if the
        // layout's columns and rows do not match it.
        w = pic.w, h = pic.h;
    } else {
        write_sheet("set.png", c.layout);
    }
    const sheet &s = c.layout;
    // Tiled's JSON form of a tileset. The image is named without a folder, so it is looked for
    // beside the tileset.
    write_file(dir / "set.tsj", "{\"type\": \"tileset\", \"version\": \"1.8\", \"name\": \"set\", \"image\": \"set.png\", "
                                "\"imagewidth\": " + std::to_string(w) + ", \"imageheight\": " + std::to_string(h) +
                                    ", \"tilewidth\": " + std::to_string(s.tile_w) + ", \"tileheight\": " +
                                    std::to_string(s.tile_h) + ", \"margin\": " + std::to_string(s.margin) +
                                    ", \"spacing\": " + std::to_string(s.spacing) + "}");
    // Runs in the test's folder with bare file names, so the .tsx that Tiled writes lies beside
    // set.png, where import looks for the image.
    const run_result tiled = run_program({TILED_BINARY, "--export-tileset", "tsx", "set.tsj", "tiled.tsx"},
                                         dir / "tiled.log", dir, HEADLESS_QT);
    ASSERT_EQ(tiled.code, 0) << tiled.output;
    const std::string tsx = read_file(dir / "tiled.tsx");
    // The attribute is one that Tiled adds and the test's JSON does not have, so finding it shows
    // that Tiled wrote the file.
    ASSERT_NE(tsx.find("tiledversion="), std::string::npos) << tsx;

    const loaded_datafile from_tsx = import({path("tiled.tsx"), path("a.dat")});
    // The grid is given in full, margin and spacing too where they are 0, so nothing hangs on the
    // command's defaults.
    const loaded_datafile from_png =
        import({path("set.png"), path("b.dat"), "--tile", std::to_string(s.tile_w) + "x" + std::to_string(s.tile_h),
                "--margin", std::to_string(s.margin), "--spacing", std::to_string(s.spacing)});
    expect_same_tiles(from_tsx, from_png);
    // Equal imports could both be wrong in the same way. For the exported picture the tiles are
    // known, so they are also compared with the datafile they came from.
    if (c.from_tiles_export)
        expect_same_tiles(from_tsx, load(TESSARN_DATA_DIR "/tile.dat"));
}

// The second row's cells of 20 x 16 are enlarged 2 times across and 2.5 times down, so the two
// imports must also choose the same filter. Its sheet is 6 + 100 + 8 = 114 pixels wide and 6 + 48
// + 4 = 58 high.
INSTANTIATE_TEST_SUITE_P(Each, TiledTileset,
                         ::testing::Values(tiled_case{"tiles export of the default tiles", {40, 40, 8, 7}, true},
                                           tiled_case{"margin and spacing", {20, 16, 5, 3, 3, 2}, false}),
                         row_name());

}  // namespace
