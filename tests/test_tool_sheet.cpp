// tessarn-map and the tileset sheet a tile datafile was cut from: the
// record tiles import keeps of it on object 0, as the library's own loader
// reads it back and tiles info shows it; export naming the user's tileset
// while it is in place and unchanged, and otherwise drawing the picture in
// the sheet's own columns with no padding tiles; Tiled's own desert
// tileset, drawn by Tiled's rasterizer as render draws it.
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/hostile_datafiles.h"
#include "tests/map_fixtures.h"
#include "tests/named_rows.h"
#include "tests/tool_harness.h"

using nlohmann::json;

namespace {

constexpr char TILED_EXAMPLES[] = "/usr/share/doc/tiled/examples";
constexpr char DESERT_IMAGE[] = "tmw_desert_spacing.png";  // 265 x 199: 8 x 6 cells of 32, margin and spacing 1
constexpr int DESERT_TILES = 48;
constexpr int DESERT_COLUMNS = 8;
constexpr int DESERT_TILE = 32;
const std::vector<std::string> HEADLESS_QT = {"QT_QPA_PLATFORM=offscreen"};
constexpr char IN_FOLDER[] = "@";  // an argument "@name" is the test folder's file name, absolute

bool have_desert() { return access((std::string(TILED_EXAMPLES) + "/desert.tsx").c_str(), R_OK) == 0; }

// Cell (x, y) shows tile (x + 3 y) % tiles: every tile, in runs that tell x from y.
std::vector<uint16_t> cells_using(int tiles)
{
    std::vector<uint16_t> cells(MAP_CELLS);
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y)
            cells[cell_index(x, y)] = uint16_t((x + 3 * y) % tiles);
    return cells;
}

// A tileset image of one colour a cell, w x h cells of side, margin and spacing of gap.
std::vector<uint8_t> flat_sheet(int columns, int rows, int side, int gap)
{
    const int w = 2 * gap + columns * side + (columns - 1) * gap, h = 2 * gap + rows * side + (rows - 1) * gap;
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int cell = (y / (side + gap)) * columns + x / (side + gap);
            rgba.insert(rgba.end(), {uint8_t(20 * cell + 10), uint8_t(200 - 20 * cell), 90, 255});
        }
    return rgba;
}

// The folder of a game: the sheet in art/, the levels and their tile.dat in levels/.
class Sheet : public tool_folder_test {
protected:
    void SetUp() override
    {
        tool_folder_test::SetUp();
        fs::create_directories(dir / "art");
        fs::create_directories(dir / "levels");
    }
    void copy_desert()
    {
        for (const char *name : {"desert.tsx", DESERT_IMAGE})
            fs::copy_file(fs::path(TILED_EXAMPLES) / name, dir / "art" / name);
    }
    // Arguments starting with IN_FOLDER name a file of the test's folder by its absolute path.
    void import(const std::vector<std::string> &args)
    {
        std::vector<std::string> line = {"tiles", "import"};
        for (const std::string &a : args)
            line.push_back(a.rfind(IN_FOLDER, 0) == 0 ? path(a.substr(1)) : a);
        const run_result r = tool(line, dir);
        ASSERT_EQ(r.code, 0) << r.output;
    }
    std::string write_level(const std::vector<uint16_t> &cells)
    {
        const std::vector<uint8_t> bytes = record_bytes(cells);
        write_file(dir / "levels" / "level.map", std::string(bytes.begin(), bytes.end()));
        return path("levels/level.map");
    }
};

// --- the record, read back ---

struct record_case {
    const char *name;
    std::function<void(Sheet &)> lay_down;     // the sheet, in the test's folder
    std::vector<std::string> import;           // tiles import's arguments, run in the test's folder
    std::vector<std::pair<std::string, std::string>> properties;  // object 0's, as the library reads them
    const char *info_says;                     // tiles info's line
    int exported_columns;                      // tiles export's, without --columns
};
NAMED_ROW_PRINTER(record_case)

class SheetRecord : public Sheet, public ::testing::WithParamInterface<record_case> {};

TEST_P(SheetRecord, TheLibraryKeepsItAndTilesInfoAndExportReadIt)
{
    const record_case &c = GetParam();
    c.lay_down(*this);
    import(c.import);
    start_library();
    std::unique_ptr<DATAFILE, void (*)(DATAFILE *)> data(load_datafile(path("levels/tile.dat").c_str()),
                                                         unload_datafile);
    ASSERT_NE(data, nullptr) << "the library's loader refused the datafile";
    for (const auto &[id, text] : c.properties)
        EXPECT_EQ(get_datafile_property(&data.get()[0], DAT_ID(id[0], id[1], id[2], id[3])), text) << id;

    const run_result info = tool({"tiles", "info", path("levels/tile.dat")});
    EXPECT_EQ(info.code, 0) << info.output;
    EXPECT_NE(info.output.find(c.info_says), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("in place and unchanged since: export names it"), std::string::npos) << info.output;

    ASSERT_EQ(tool({"tiles", "export", path("levels/tile.dat"), path("back.png")}).code, 0);
    picture back;
    ASSERT_TRUE(read_png(path("back.png"), back));
    EXPECT_EQ(back.w, c.exported_columns * TOOL_TILE);
}

void png_sheet(Sheet &s) { ASSERT_TRUE(write_png_rgba(s.path("art/set.png"), 3 * 20 + 4 * 1, 2 * 20 + 3 * 1, flat_sheet(3, 2, 20, 1))); }
void tsx_sheet(Sheet &s)
{
    png_sheet(s);
    write_file(s.path("art/set.tsx"), "<tileset name=\"Flat\" tilewidth=\"20\" tileheight=\"20\" margin=\"1\" "
                                      "spacing=\"1\"><image source=\"set.png\"/></tileset>");
}

INSTANTIATE_TEST_SUITE_P(
    Each, SheetRecord,
    ::testing::Values(
        record_case{"a PNG, the datafile in another folder", png_sheet,
                    {"art/set.png", "levels/tile.dat", "--tile", "20", "--margin", "1", "--spacing", "1"},
                    {{"NAME", "TILE_00000"}, {"TKND", "png"}, {"TSRC", "../art/set.png"}, {"TCOL", "3"},
                     {"TROW", "2"}, {"TCEL", "20x20"}, {"TMRG", "1"}, {"TSPC", "1"}, {"TIMS", "64x43"}},
                    "cut from: ../art/set.png (a tileset image), 3 columns x 2 rows of 20 x 20 cells, margin 1, "
                    "spacing 1",
                    3},
        record_case{"a Tiled tileset", tsx_sheet, {"art/set.tsx", "levels/tile.dat"},
                    {{"TKND", "tsx"}, {"TSRC", "../art/set.tsx"}, {"TNAM", "Flat"}, {"TCOL", "3"}},
                    "cut from: ../art/set.tsx (a Tiled tileset \"Flat\"), 3 columns x 2 rows", 3},
        record_case{"a PNG given by an absolute path", png_sheet,
                    {"@art/set.png", "levels/tile.dat", "--tile", "20", "--margin", "1", "--spacing", "1"},
                    {{"TSRC", "../art/set.png"}}, "cut from: ../art/set.png", 3}),
    row_name());

// An old tile.dat, made before the record or by other tools, still loads,
// says it has none, and exports its picture.
TEST_F(Sheet, ADatafileWithoutARecordWorksAsBefore)
{
    const run_result info = tool({"tiles", "info", TESSARN_DATA_DIR "/tile.dat"});
    EXPECT_EQ(info.code, 0) << info.output;
    EXPECT_NE(info.output.find("cut from: no record of a tileset"), std::string::npos) << info.output;
    const run_result out = tool({"export", write_level(cells_using(52)), path("out.tmx"), "--tiles",
                                 TESSARN_DATA_DIR "/tile.dat"});
    EXPECT_EQ(out.code, 0) << out.output;
    EXPECT_NE(out.output.find("its tileset is the picture"), std::string::npos) << out.output;
    EXPECT_TRUE(fs::exists(dir / "out.tiles.png"));
}


// --- the tileset export names ---

struct export_case {
    const char *name;
    bool from_tsx;                       // desert.tsx, else its image with the grid on the command line
    std::function<void(Sheet &)> after;  // what becomes of the sheet after the import
    int tiles_used;                      // the map uses tiles 0 to tiles_used - 1
    const char *says;                    // in export's line, "out.tmx: its tileset is ..."
    bool named;                          // the map names the sheet and no picture is written
};
NAMED_ROW_PRINTER(export_case)

void unchanged(Sheet &) {}
std::function<void(Sheet &)> appended_to(const std::string &name)
{
    return [=](Sheet &s) { write_file(s.path(name), read_file(s.path(name)) + "\n"); };
}
void tileset_moved(Sheet &s) { fs::rename(s.path("art/desert.tsx"), s.path("art/moved.tsx")); }
// tile.dat replaced by one whose record names its columns in letters.
void record_unreadable(Sheet &s)
{
    using namespace hostile;
    const bytes object = join({property("TKND", "tsx"), property("TCOL", "eight"), chunk("BMP ", bitmap_body(16, 40, 40))});
    const bytes file = unpacked_file(objects(1, {object}));
    write_file(s.path("levels/tile.dat"), std::string(file.begin(), file.end()));
}

class SheetExport : public Sheet, public ::testing::WithParamInterface<export_case> {
protected:
    void SetUp() override
    {
        Sheet::SetUp();
        if (!have_desert())
            GTEST_SKIP() << "Tiled's examples are not installed (Debian package tiled); " << TILED_EXAMPLES;
    }
};

// The picture's layout: the sheet's 8 columns, as many tiles as the map
// needs and no cell after the last one drawn.
void expect_picture_without_padding(const fs::path &png, int tiles)
{
    picture pic;
    std::vector<uint8_t> alpha;
    ASSERT_TRUE(read_png(png.string(), pic) && read_png_alpha(png.string(), alpha)) << png;
    const int rows = (tiles + DESERT_COLUMNS - 1) / DESERT_COLUMNS;
    ASSERT_EQ(pic.w, DESERT_COLUMNS * TOOL_TILE);
    ASSERT_EQ(pic.h, rows * TOOL_TILE);
    for (int cell = 0; cell < rows * DESERT_COLUMNS; ++cell) {
        const int x = cell % DESERT_COLUMNS * TOOL_TILE + 20, y = cell / DESERT_COLUMNS * TOOL_TILE + 20;
        EXPECT_EQ(alpha[size_t(y) * pic.w + x], cell < tiles ? 255 : 0) << "cell " << cell;
    }
}

TEST_P(SheetExport, NamesTheSheetWhileItIsUnchangedElseDrawsItsColumns)
{
    const export_case &c = GetParam();
    copy_desert();
    if (c.from_tsx)
        import({"art/desert.tsx", "levels/tile.dat"});
    else
        import({"art/tmw_desert_spacing.png", "levels/tile.dat", "--tile", "32", "--margin", "1", "--spacing", "1"});
    c.after(*this);
    write_level(cells_using(c.tiles_used));
    const fs::path levels = dir / "levels";
    for (const std::string out : {"out.tmx", "out.tmj"}) {
        fs::remove(levels / "out.tiles.png");
        const run_result r = tool({"export", "level.map", out}, levels);
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(r.output.rfind(out + ": its tileset is ", 0), 0u) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(fs::exists(levels / "out.tiles.png"), !c.named) << out;
        if (!c.named)
            expect_picture_without_padding(levels / "out.tiles.png", c.tiles_used);
    }
    const std::string tmx = read_file(levels / "out.tmx");
    const json tmj = json::parse(read_file(levels / "out.tmj"));
    const json &set = tmj["tilesets"][0];
    const int tile = c.named ? DESERT_TILE : TOOL_TILE;
    EXPECT_NE(tmx.find("tilewidth=\"" + std::to_string(tile) + "\" tileheight=\"" + std::to_string(tile) + "\""),
              std::string::npos) << tmx;
    EXPECT_EQ(tmj["tilewidth"], tile);
    if (c.named && c.from_tsx) {
        EXPECT_NE(tmx.find("<tileset firstgid=\"1\" source=\"../art/desert.tsx\"/>"), std::string::npos) << tmx;
        EXPECT_EQ(set, json({{"firstgid", 1}, {"source", "../art/desert.tsx"}}));
    } else if (c.named) {
        EXPECT_NE(tmx.find("spacing=\"1\" margin=\"1\" tilecount=\"48\" columns=\"8\">"), std::string::npos) << tmx;
        EXPECT_NE(tmx.find("<image source=\"../art/tmw_desert_spacing.png\" width=\"265\" height=\"199\"/>"),
                  std::string::npos) << tmx;
        EXPECT_EQ(set["image"], "../art/tmw_desert_spacing.png");
        EXPECT_EQ(set["columns"], DESERT_COLUMNS);
        EXPECT_EQ(set["margin"], 1);
    } else {
        EXPECT_NE(tmx.find("tilecount=\"" + std::to_string(c.tiles_used) + "\" columns=\"8\">"), std::string::npos)
            << tmx;
        EXPECT_EQ(set["image"], "out.tiles.png");
        EXPECT_EQ(set["tilecount"], c.tiles_used);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Each, SheetExport,
    ::testing::Values(
        export_case{"the Tiled tileset unchanged", true, unchanged, DESERT_TILES,
                    "its tileset is ../art/desert.tsx, which tile.dat was cut from, unchanged since; no picture", true},
        export_case{"the tileset image unchanged", false, unchanged, DESERT_TILES,
                    "its tileset is the image ../art/tmw_desert_spacing.png, which tile.dat", true},
        export_case{"the Tiled tileset changed", true, appended_to("art/desert.tsx"), DESERT_TILES,
                    "its tileset is the picture out.tiles.png, 48 tiles in 8 columns, drawn from the tile datafile: "
                    "../art/desert.tsx has changed since the tiles were cut from it",
                    false},
        export_case{"the image under the Tiled tileset changed", true, appended_to("art/tmw_desert_spacing.png"),
                    DESERT_TILES, "../art/tmw_desert_spacing.png has changed since", false},
        export_case{"the tileset image changed", false, appended_to("art/tmw_desert_spacing.png"), DESERT_TILES,
                    "../art/tmw_desert_spacing.png has changed since", false},
        export_case{"the Tiled tileset moved away", true, tileset_moved, DESERT_TILES,
                    "../art/desert.tsx cannot be opened", false},
        export_case{"the map using tiles past the sheet", true, unchanged, DESERT_TILES + 2,
                    "50 tiles in 8 columns, drawn from the tile datafile: the map uses tile 49, past the 48 cells of "
                    "../art/desert.tsx",
                    false},
        export_case{"a record that does not read", true, record_unreadable, DESERT_TILES,
                    "tile.dat: the record of its tileset does not read: the sheet's columns \"eight\" does not read",
                    false}),
    row_name());

// Tiled draws the map that names its own desert tileset cell for cell as
// render draws it, up to the tile size: Tiled's 32-pixel cells, cut and
// scaled to 40 as tiles import cut the sheet, are render's cells.
TEST_F(Sheet, TiledDrawsTheMapNamingItsTilesetAsRenderDoes)
{
    if (!have_desert() || access(TMX_RASTERIZER, X_OK) != 0)
        GTEST_SKIP() << "Tiled's examples and tmxrasterizer are not installed (Debian package tiled)";
    copy_desert();
    import({"art/desert.tsx", "levels/tile.dat"});
    write_level(cells_using(DESERT_TILES));
    const fs::path levels = dir / "levels";
    ASSERT_EQ(tool({"export", "level.map", "out.tmx"}, levels).code, 0);
    ASSERT_FALSE(fs::exists(levels / "out.tiles.png"));
    ASSERT_EQ(tool({"render", "level.map", "ours.png"}, levels).code, 0);
    const run_result tiled = run_program({TMX_RASTERIZER, "out.tmx", "tiled.png"}, dir / "tiled.log", levels, HEADLESS_QT);
    ASSERT_EQ(tiled.code, 0) << tiled.output;

    ASSERT_EQ(tool({"tiles", "import", "tiled.png", "cells.dat", "--tile", std::to_string(DESERT_TILE)}, levels).code, 0);
    std::vector<uint16_t> each_its_own(MAP_CELLS);
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y)
            each_its_own[cell_index(x, y)] = uint16_t(y * MAP_SIZE + x);
    const std::vector<uint8_t> bytes = record_bytes(each_its_own);
    write_file(levels / "cells.map", std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(tool({"render", "cells.map", "theirs.png", "--tiles", "cells.dat"}, levels).code, 0);
    EXPECT_TRUE(same_pictures(path("levels/ours.png"), path("levels/theirs.png")));
}

}  // namespace
