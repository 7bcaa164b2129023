// tessarn-map on levels of any size, with layers, flips and objects:
// new and resize, Tiled's own example maps against Tiled's reading of
// them, every object shape through import, round trips through Tiled, CSV
// as Tiled's CSV export writes it, info, and render against Tiled's
// rasterizer with transparent and flipped tiles on three layers.
#include <unistd.h>
#include <zlib.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "map/level_file.h"
#include "tests/named_rows.h"
#include "tests/tool_harness.h"
#include "tests/tool_levels.h"

namespace {

using nlohmann::json;

// Where the Debian package puts the maps. A map that cannot be read there makes its test skip, not
// fail.
constexpr char EXAMPLES[] = "/usr/share/doc/tiled/examples";

class LevelTool : public tool_folder_test {
protected:
    run_result tiled(const std::vector<std::string> &args)
    {
        // Built like the tool's own command line, with the output in a log of its own, so the text
        // of a failed conversion can be shown beside the exit code.
        std::vector<std::string> argv = {TILED_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        return run_program(argv, dir / "tiled.log", dir, HEADLESS_QT);
    }
};

// --- new and resize ---

struct shape_row {
    // One run of new or resize. The same row type serves accepted and refused runs: code and says
    // are checked for each, and made, where set, gives the level a.map has to hold afterwards.
    std::string name;
    std::function<void(const fs::path &dir)> lay_down;  // what is in the folder first
    std::vector<std::string> args;                       // file names in the folder
    // In the rows below 2 stands for arguments that are wrong in themselves, 1 for a command that
    // fails on the file it finds.
    int code;
    std::string says;
    // Empty by default, and an empty std::function tests as false, so a row without it compares no
    // level. Some refused rows set it too, to show that the old level still loads.
    std::function<level()> made = {};  // the level in a.map after an accepted run
};
NAMED_ROW_PRINTER(shape_row)

void nothing(const fs::path &) {}

// A 6 x 4 level of three layers with objects, its cells telling each place apart.
level small_level()
{
    level lv = make_level(6, 4, 3);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 4; ++y) {
            // Tile 10 * x + y is different in each of the 24 cells, as y stays below 10: the cell
            // at (2, 3) holds 23. A shifted or transposed copy therefore cannot compare equal.
            lv.layers[0].cells[cell_index(lv, x, y)] = tile_cell(10 * x + y);
            // The third layer has tiles in row 1 alone, flipped vertically, so a resize that drops
            // flip bits or fills the empty cells of an upper layer shows up.
            lv.layers[2].cells[cell_index(lv, x, y)] = y == 1 ? tile_cell(x) | FLIP_V : CELL_EMPTY;
        }
    lv.layers[1].name = "hidden";
    lv.layers[1].hidden = true;
    lv.cell_w_px = 16, lv.cell_h_px = 8;
    // One visible object layer above two tile layers, that is, between the hidden layer and the
    // third. Its point lies at pixel (5, 6), and not on a cell's corner, so its move can be told
    // from a snap to the grid.
    lv.object_layers = {{"things", false, 2, {object_of(1, "a", object_shape::point, 5, 6)}}};
    // One past the highest id in use, which is 1.
    lv.next_object_id = 2;
    // Comes after the last edit by hand. The other levels here whose cells are changed after
    // make_level() end the same way before they are written or compared.
    level_rebuilt(lv);
    return lv;
}

void lay_small(const fs::path &dir) { write_level((dir / "a.map").string(), small_level()); }

// small_level() in a size, placed at (ax, ay), the new cells tile fill on the first layer.
level small_placed(int w, int h, int ax, int ay, int fill)
{
    // Works out by itself what resize should give, without calling the code under test, from the
    // unchanged small level.
    const level from = small_level();
    level lv = make_level(w, h, 3, tile_cell(fill));
    lv.layers[1].name = "hidden", lv.layers[1].hidden = true;
    lv.cell_w_px = 16, lv.cell_h_px = 8;
    for (int l = 0; l < 3; ++l)
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                // Runs from the new cell back to the old one, so each new cell is decided once.
                // With the old corner at (2, 3), new cell (7, 6) takes old cell (5, 3), tile 53.
                // With it at (-2, -1), new cell (0, 0) takes old cell (2, 1), tile 21.
                const int fx = x - ax, fy = y - ay;
                // New cells with no old one behind them keep what make_level() gave them: the fill
                // on the first layer, empty on those above.
                if (fx >= 0 && fx < from.width && fy >= 0 && fy < from.height)
                    lv.layers[l].cells[cell_index(lv, x, y)] = from.layers[l].cells[cell_index(from, fx, fy)];
            }
    lv.object_layers = from.object_layers;
    // Objects are placed in pixels, so they move by cells times the cell size of 16 x 8: at (2, 3)
    // the point goes from (5, 6) to (37, 30). At (100, 0) it goes to x = 1605, far outside a level
    // of 2 cells, and is still expected to be kept.
    lv.object_layers[0].objects[0].x += ax * 16;
    lv.object_layers[0].objects[0].y += ay * 8;
    lv.next_object_id = 2;
    level_rebuilt(lv);
    return lv;
}

std::vector<shape_row> shape_rows()
{
    // The common end of the size messages. The sides and the layer count are not the whole rule:
    // 4096x4096 in 2 layers is within both and is still refused, for the number of cells.
    const std::string too_big = "is no level's size: a level is 1 to 4096 cells a side, in 1 to 8 tile layers";
    // The resize to 4096x4096 exits with 1 where new with a size too large exits with 2: whether
    // it fits depends on the 3 layers found in the file, not on the arguments alone. In the row
    // placed at 100,0 no old column is left but both rows still overlap, hence "0 x 2". An empty
    // text to look for is found in any output, so those rows rest on the exit code and the level.
    return {
        {"new of three layers", nothing, {"new", "a.map", "40x30", "--layers", "3", "--tile", "5"}, 0,
         "a.map: 40 x 30 cells in 3 tile layers, the first all tile 5", [] { return make_level(40, 30, 3, 5); }},
        {"new of one cell", nothing, {"new", "a.map", "1x1"}, 0, "1 x 1 cells", [] { return make_level(1, 1); }},
        {"new of the editor's size", nothing, {"new", "a.map", "100x100"}, 0, "", plain_start_level},
        {"new of the widest", nothing, {"new", "a.map", "4096x1"}, 0, "", [] { return make_level(4096, 1); }},
        {"new too wide", nothing, {"new", "a.map", "4097x1"}, 2, "4097 x 1 cells " + too_big},
        {"new of too many cells", nothing, {"new", "a.map", "4096x4096", "--layers", "2"}, 2,
         "4096 x 4096 cells in 2 layers " + too_big},
        {"new of no cell", nothing, {"new", "a.map", "0x5"}, 2, "0 x 5 cells " + too_big},
        {"new of nine layers", nothing, {"new", "a.map", "2x2", "--layers", "9"}, 2, "--layers is a number from 1 to 8"},
        {"new with a size that is none", nothing, {"new", "a.map", "40by30"}, 2, "the size is WxH, as 400x30"},
        {"new over a level", lay_small, {"new", "a.map", "2x2"}, 1,
         "a.map exists; new makes a level only where there is none", small_level},
        {"resize larger, placed, filled, the objects moved", lay_small, {"resize", "a.map", "10x8", "--at", "2,3",
         "--fill", "7"}, 0, "6 x 4 cells to 10 x 8 cells, the old top-left cell at 2,3; 6 x 4 of the old cells kept",
         [] { return small_placed(10, 8, 2, 3, 7); }},
        {"resize smaller from the left and top", lay_small, {"resize", "a.map", "3x2", "--at", "-2,-1"}, 0,
         "3 x 2 of the old cells kept", [] { return small_placed(3, 2, -2, -1, 0); }},
        {"resize past every old cell", lay_small, {"resize", "a.map", "2x2", "--at", "100,0"}, 0,
         "0 x 2 of the old cells kept", [] { return small_placed(2, 2, 100, 0, 0); }},
        {"resize to the editor's size", [](const fs::path &dir) { write_level((dir / "a.map").string(), make_level(3, 3)); },
         {"resize", "a.map", "100x100"}, 0, "", plain_start_level},
        {"resize too large for the layers", lay_small, {"resize", "a.map", "4096x4096"}, 1,
         "a.map: 4096 x 4096 cells in 3 layers " + too_big, small_level},
        {"resize of a file that is no level", [](const fs::path &dir) { write_file(dir / "a.map", "TESSARN"); },
         {"resize", "a.map", "5x5"}, 1, "a.map does not load in the editor: it is 7 bytes long"},
    };
}

class Shape : public LevelTool, public ::testing::WithParamInterface<shape_row> {};

TEST_P(Shape, MakesOrResizesTheLevelOrSaysWhyNot)
{
    const shape_row &row = GetParam();
    row.lay_down(dir);
    // Taken after lay_down and before the run. A missing file counts as empty text, so the check
    // after a refusal covers both an old file changed and a new one made where there was none.
    const std::string before = fs::exists(dir / "a.map") ? read_file(dir / "a.map") : "";
    const run_result r = tool(row.args, dir);
    EXPECT_EQ(r.code, row.code) << r.output;
    EXPECT_NE(r.output.find(row.says), std::string::npos) << "lacks \"" << row.says << "\"\n" << r.output;
    if (row.code != 0) {
        EXPECT_EQ(fs::exists(dir / "a.map") ? read_file(dir / "a.map") : "", before) << "the file changed";
    }
    // Does not depend on the exit code: after a refusal the row's level is the old one, read
    // through the loader as well as compared by bytes above.
    if (row.made)
        expect_same_level(read_level(path("a.map")), row.made());
}

INSTANTIATE_TEST_SUITE_P(Each, Shape, ::testing::ValuesIn(shape_rows()), row_name());

TEST_F(LevelTool, APlainLevelIsTheMapFileByteForByte)
{
    ASSERT_EQ(tool({"new", path("a.map"), "100x100", "--tile", "3"}).code, 0);
    const std::string bytes = read_file(dir / "a.map");
    // A header of 12 bytes, then 100 x 100 cells of 2 bytes: 12 + 20000 = 20012. A record with
    // layers or objects would not have this size.
    ASSERT_EQ(bytes.size(), 20012u);
    // The length 12 is given because the eighth byte is a NUL, where a plain literal would end.
    EXPECT_EQ(bytes.substr(0, 12), std::string("TESSARN\0\xe1\x7a\x14\x3f", 12));
    // From offset 12 on, each pair of bytes is one cell, low byte first, so tile 3 is 03 00.
    // ASSERT stops at the first wrong cell instead of reporting up to 10000 of them.
    for (size_t i = 12; i < bytes.size(); i += 2)
        ASSERT_EQ(bytes.substr(i, 2), std::string("\3\0", 2)) << "offset " << i;
}

// --- Tiled's own example maps, as Tiled reads them ---

// Base64 as Tiled writes layer data: the standard alphabet, padded.
std::string from_base64(const std::string &text)
{
    // The place of a character in this string is its 6-bit value: A is 0, a is 26, + is 62.
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    uint32_t bits = 0;
    int held = 0;
    for (char c : text) {
        const size_t d = digits.find(c);
        // Skips what is not in the alphabet: the padding at the end, and line breaks or blanks
        // around the data.
        if (d == std::string::npos)
            continue;
        // Six bits come in per character, and a byte goes out as soon as eight are held. For "TW",
        // 19 and 22 give 19 * 64 + 22 = 1238 with 12 bits held; shifted right by 4 that is 77, the
        // letter M, and 4 bits stay for the next byte. Old bits fall off the top of the unsigned
        // word, and bits left at the end are dropped.
        bits = bits << 6 | uint32_t(d), held += 6;
        if (held >= 8)
            bytes += char(bits >> (held -= 8));
    }
    return bytes;
}

// A tile layer's GIDs from Tiled's JSON: an array, or base64 packed with zlib or not.
std::vector<uint32_t> layer_gids(const json &layer)
{
    std::vector<uint32_t> gids;
    if (layer["data"].is_array()) {
        for (const json &gid : layer["data"])
            gids.push_back(gid.get<uint32_t>());
        return gids;
    }
    std::string bytes = from_base64(layer["data"].get<std::string>());
    // A layer without the field counts as not compressed, and its bytes are then taken as they
    // are.
    if (layer.value("compression", "") == "zlib") {
        // The unpacked size is known beforehand: four bytes per cell, so 6400 for 40 x 40.
        // uncompress() needs a buffer of full size and fails when the data is longer.
        std::string out(size_t(layer["width"].get<int>() * layer["height"].get<int>() * 4), '\0');
        uLongf size = uLongf(out.size());
        // size goes in as the room in the buffer and comes back as the length written. EXPECT is
        // used since ASSERT returns without a value, which a function returning a vector cannot
        // do.
        EXPECT_EQ(uncompress(reinterpret_cast<Bytef *>(&out[0]), &size,
                             reinterpret_cast<const Bytef *>(bytes.data()), uLong(bytes.size())),
                  Z_OK);
        bytes = out;
    }
    // GIDs are stored low byte first. Each char is made a uint8_t before it is widened; a negative
    // char would otherwise set all the higher bits and forge flips. The condition i + 4 <= size
    // leaves out an incomplete last group.
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
        gids.push_back(uint32_t(uint8_t(bytes[i])) | uint32_t(uint8_t(bytes[i + 1])) << 8 |
                       uint32_t(uint8_t(bytes[i + 2])) << 16 | uint32_t(uint8_t(bytes[i + 3])) << 24);
    return gids;
}

// What a level has of a map, counted from Tiled's JSON of it: each tile
// layer's name, visibility, cells with a tile and flipped cells, and each
// object layer's objects and the tile layers below it.
struct counted_layer {
    // The same summary is made from Tiled's JSON and from our level, so the two can be compared
    // field by field without sharing a format. Fields that do not apply to a kind of layer are 0
    // on both sides.
    std::string name;
    bool hidden;
    size_t tiles, flipped, objects;
    int below;  // object layers: tile layers before it
    bool objects_layer;
};

// Walks the layers from the bottom up and flattens groups into one list. tile_layers is a
// reference so the count runs on through the groups, and the caller starts it at 0.
void count_layers(const json &layers, bool hidden, std::vector<counted_layer> &out, int &tile_layers)
{
    for (const json &layer : layers) {
        // A layer in a hidden group is hidden even if its own flag says visible, so the state is
        // handed down. Tiled's default for a missing flag is visible.
        const bool h = hidden || !layer.value("visible", true);
        const std::string type = layer["type"];
        // A group adds no entry of its own, just those of the layers inside it, in their place in
        // the order.
        if (type == "group")
            count_layers(layer["layers"], h, out, tile_layers);
        if (type == "objectgroup")
            out.push_back({layer["name"], h, 0, 0, layer["objects"].size(), tile_layers, true});
        // Ends the round for groups and object layers, dealt with above, and for kinds not
        // compared here, such as image layers.
        if (type != "tilelayer")
            continue;
        size_t tiles = 0, flipped = 0;
        // The top three bits of a GID are the flips, the low 28 the tile, 0 for none. So
        // 0x80000001 counts once as a tile and once as flipped, while 0 counts as neither.
        for (uint32_t gid : layer_gids(layer))
            tiles += (gid & 0x0fffffff) != 0, flipped += (gid & 0xe0000000) != 0;
        out.push_back({layer["name"], h, tiles, flipped, 0, 0, false});
        // Raised after the tile layer is listed, so an object layer further up gets the number of
        // tile layers below it.
        ++tile_layers;
    }
}

std::vector<counted_layer> count_level(const level &lv)
{
    std::vector<counted_layer> out;
    // Runs one step past the last tile layer, for object layers that lie above them all: with 3
    // tile layers t goes from 0 to 3. At each step the object layers with t tile layers below them
    // come first, then tile layer t, which rebuilds the single order that Tiled's list has.
    for (size_t t = 0; t <= lv.layers.size(); ++t) {
        for (const object_layer &o : lv.object_layers)
            if (size_t(o.above_tile_layers) == t)
                out.push_back({o.name, o.hidden, 0, 0, o.objects.size(), int(t), true});
        // The extra step has no tile layer to count, and indexing one would read past the end.
        if (t == lv.layers.size())
            break;
        size_t tiles = 0, flipped = 0;
        for (cell_t c : lv.layers[t].cells)
            tiles += !cell_empty(c), flipped += (c & CELL_FLIPS) != 0;
        out.push_back({lv.layers[t].name, lv.layers[t].hidden, tiles, flipped, 0, 0, false});
    }
    return out;
}

struct example_row {
    std::string name;
    std::string file;    // under the examples, unpacked with zcat when it ends in .gz
    std::string layers;  // the tile layers the README's table names
};
NAMED_ROW_PRINTER(example_row)

class TiledExample : public LevelTool, public ::testing::WithParamInterface<example_row> {};

TEST_P(TiledExample, ComesInWithEveryLayerAsTiledReadsIt)
{
    const example_row &row = GetParam();
    const std::string source = std::string(EXAMPLES) + "/" + row.file;
    if (!tiled_installed() || access(source.c_str(), R_OK) != 0)
        GTEST_SKIP() << "Tiled or its example " << source << " is not installed (Debian package tiled)";
    std::string map = source;
    // The length is checked first, since size() - 3 is unsigned and would wrap round for a shorter
    // name.
    if (row.file.size() > 3 && row.file.substr(row.file.size() - 3) == ".gz") {
        map = path("map.tmx");
        // The two paths are handed to the shell as $0 and $1, in quotes, so it does not split or
        // expand them. From here on both programs read the unpacked copy.
        ASSERT_EQ(run_program({"/bin/sh", "-c", "zcat \"$0\" > \"$1\"", source, map}, dir / "zcat.log").code, 0);
    }
    const run_result ours = tool({"import", map, path("out.map")});
    ASSERT_EQ(ours.code, 0) << ours.output;
    EXPECT_NE(ours.output.find(row.layers), std::string::npos) << ours.output;
    // Tiled reads the same file and writes what it understood as JSON. That, not our own reading
    // of the XML, is what the level is measured against.
    const run_result theirs = tiled({"--export-map", "json", map, path("tiled.json")});
    ASSERT_EQ(theirs.code, 0) << theirs.output;
    const json tiled_map = json::parse(read_file(dir / "tiled.json"));
    std::vector<counted_layer> want;
    int tile_layers = 0;
    count_layers(tiled_map["layers"], false, want, tile_layers);
    const level lv = read_level(path("out.map"));
    EXPECT_EQ(lv.width, tiled_map["width"]);
    EXPECT_EQ(lv.height, tiled_map["height"]);
    EXPECT_EQ(lv.cell_w_px, tiled_map["tilewidth"]);
    const std::vector<counted_layer> got = count_level(lv);
    // Asserted, because the loop below takes want[i] for each i of got and would run past the end
    // if want were shorter.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].name, want[i].name) << "layer " << i;
        EXPECT_EQ(got[i].hidden, want[i].hidden) << want[i].name;
        // Counts rather than tile numbers are compared: a cell lost, made up or turned is noticed,
        // a cell with another tile in it is not. The round trips below compare whole levels.
        EXPECT_EQ(got[i].tiles, want[i].tiles) << want[i].name;
        EXPECT_EQ(got[i].flipped, want[i].flipped) << want[i].name;
        EXPECT_EQ(got[i].objects, want[i].objects) << want[i].name;
        EXPECT_EQ(got[i].below, want[i].below) << want[i].name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Each, TiledExample,
    ::testing::Values(example_row{"desert", "desert.tmx", "40 x 40 cells, 1 tile layer"},
                      example_row{"sewer automap", "sewer_automap/sewers.tmx", "31 x 31 cells, 1 tile layer"},
                      example_row{"sewers", "sewers.tmx", "50 x 50 cells, 2 tile layers"},
                      example_row{"perspective walls", "perspective_walls.tmx", "32 x 32 cells, 3 tile layers"},
                      example_row{"island", "rpg/island.tmx", "58 x 47 cells, 3 tile layers, 1 object layer"},
                      example_row{"outside", "orthogonal-outside.tmx.gz", "45 x 31 cells, 2 tile layers, 1 object"}),
    row_name());

// --- flips and objects of every shape ---

TEST_F(LevelTool, EveryFlipAndObjectShapeComesInAsTiledWroteIt)
{
    write_file(dir / "a.tmx", EVERY_SHAPE_TMX);
    // A plain picture, each byte 200, is enough: the test compares cells and objects and never
    // looks at pixels.
    ASSERT_TRUE(write_png_rgba(path("set.png"), 160, 160, std::vector<uint8_t>(160 * 160 * 4, 200)));
    const run_result r = tool({"import", path("a.tmx"), path("out.map")});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("1 objects without an id of their own took new ones"), std::string::npos) << r.output;
    // Our own reading of the TMX is checked before the test asks for Tiled, so this half runs on
    // machines without it.
    expect_same_level(read_level(path("out.map")), every_shape_level());

    if (!tiled_installed())
        GTEST_SKIP() << "Tiled is not installed (Debian package tiled)";
    ASSERT_EQ(tiled({"--export-map", "json", path("a.tmx"), path("a.tmj")}).code, 0);
    // The second pass takes the map as Tiled rewrote it in JSON. Both ways in have to end at the
    // same level, so a shape that just one of the two readers understands is found out.
    const run_result from_json = tool({"import", path("a.tmj"), path("json.map")});
    ASSERT_EQ(from_json.code, 0) << from_json.output;
    expect_same_level(read_level(path("json.map")), every_shape_level());
}

TEST_F(LevelTool, ObjectsMoveWithTheCellsIntoASize)
{
    write_file(dir / "a.tmx", EVERY_SHAPE_TMX);
    // The crop takes off the map's first column, then what is left is put at cell (4, 3) of a 10 x
    // 10 level. Map cell (1, 0) therefore ends up at (4, 3).
    const run_result r =
        tool({"import", path("a.tmx"), path("out.map"), "--size", "10x10", "--at", "4,3", "--crop", "1,0"});
    ASSERT_EQ(r.code, 0) << r.output;
    const level lv = read_level(path("out.map"));
    const level_object &door = lv.object_layers[0].objects[0];
    // Objects move by the offset less the crop, in pixels of a cell 16 wide and 24 high: 16 + 3 *
    // 16 = 64, and 24.5 + 3 * 24 = 96.5. The half pixel has to survive, so the values may not be
    // rounded on the way.
    EXPECT_EQ(door.x, 16 + (4 - 1) * 16);
    EXPECT_EQ(door.y, 24.5 + 3 * 24);
    EXPECT_EQ(lv.layers[0].cells[cell_index(lv, 4, 3)], tile_cell(1) | FLIP_H);
    EXPECT_EQ(lv.layers[1].cells[cell_index(lv, 0, 0)], CELL_EMPTY) << "the layers above the first stay empty";
}

// --- round trips through Tiled ---

class TiledRoundTrip : public LevelTool, public ::testing::WithParamInterface<const char *> {};

// The parameter is the extension, which picks the format of our export. Going through Tiled's own
// JSON means the level read back was written by Tiled, so an error that our export and import
// share does not cancel out unseen.
TEST_P(TiledRoundTrip, KeepsEveryLayerFlipAndObject)
{
    if (!tiled_installed())
        GTEST_SKIP() << "Tiled is not installed (Debian package tiled)";
    write_level(path("in.map"), rich_level());
    const std::string ours = path(std::string("ours.") + GetParam());
    ASSERT_EQ(tool({"export", path("in.map"), ours, "--tiles", TESSARN_DATA_DIR "/tile.dat"}).code, 0);
    const run_result converted = tiled({"--export-map", "json", ours, path("tiled.tmj")});
    ASSERT_EQ(converted.code, 0) << converted.output;
    const run_result back = tool({"import", path("tiled.tmj"), path("back.map")});
    ASSERT_EQ(back.code, 0) << back.output;
    expect_same_level(read_level(path("back.map")), rich_level());
}

// The parameter is a bare string and has no row type, so the names of the tests are taken from it
// directly.
INSTANTIATE_TEST_SUITE_P(Each, TiledRoundTrip, ::testing::Values("tmx", "tmj"),
                         [](const auto &info) { return std::string(info.param); });

// Tiled's CSV export writes a file for each layer; ours of that layer is the same.
TEST_F(LevelTool, CsvOfALayerIsWhatTiledsCsvExportWrites)
{
    if (!tiled_installed())
        GTEST_SKIP() << "Tiled is not installed (Debian package tiled)";
    write_level(path("in.map"), rich_level());
    ASSERT_EQ(tool({"export", path("in.map"), path("ours.tmx"), "--tiles", TESSARN_DATA_DIR "/tile.dat"}).code, 0);
    ASSERT_EQ(tiled({"--export-map", "csv", path("ours.tmx"), path("tiled.csv")}).code, 0);
    // Takes off the newlines at the end and nothing else, so the two files may differ in how the
    // last line ends but in no row or number.
    auto lines = [](std::string text) {
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    };
    // --layer takes a number counted from 1 or a name, and each is tried once. Tiled puts the
    // layer's name into the file name, hence the second half of the pair. The layer props is
    // hidden and is exported all the same.
    for (const auto &[layer, name] : std::vector<std::pair<std::string, std::string>>{{"1", "ground"}, {"props", "props"}}) {
        const run_result r = tool({"export", path("in.map"), path("ours.csv"), "--layer", layer});
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(lines(read_file(dir / "ours.csv")), lines(read_file(dir / ("tiled_" + name + ".csv")))) << name;
    }
    // The level has 3 tile layers, so 4 is the first number past them. The message lists the
    // choices, and the hidden layer is marked there.
    const run_result wrong = tool({"export", path("in.map"), path("x.csv"), "--layer", "4"});
    EXPECT_EQ(wrong.code, 1);
    EXPECT_NE(wrong.output.find("the level has 3 tile layers, numbered from 1, bottom first: 1 \"ground\", 2 "
                                "\"props\" (hidden), 3 \"roof\""),
              std::string::npos)
        << wrong.output;
}

// --- info ---

struct info_row {
    std::string name;
    // A function rather than the bytes themselves, so the file is built when the test runs and not
    // when the table is.
    std::function<std::string()> bytes;
    int code;
    std::vector<std::string> says;
};
NAMED_ROW_PRINTER(info_row)

std::string file_of(const level &lv)
{
    const std::vector<uint8_t> bytes = encode_level_file(lv);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<info_row> info_rows()
{
    // The numbers hang together: 12 x 9 is 108 cells, so 72 empty ones on layer 2 leave 36 with a
    // tile, 35 of them flipped, and 99 on layer 3 leave 9. No tile is on two layers, since 7 + 1 +
    // 9 gives the 17 different ones. A change to rich_level() has to be carried over to these
    // lines.
    return {
        {"a level of layers and objects", [] { return file_of(rich_level()); }, 0,
         {"loads in the editor", "a level record", "level: 12 x 9 cells of 16 x 24 pixels, 3 tile layers, 2 object layers",
          "layer 1 \"ground\": 7 tiles used, 0 empty cells, 94 flipped cells",
          "layer 2 \"props\" (hidden): 1 tile used, 72 empty cells, 35 flipped cells",
          "layer 3 \"roof\": 9 tiles used, 99 empty cells, 0 flipped cells",
          "object layer 1 \"spawns\", above 1 tile layer: 3 objects: 1 rectangle, 1 ellipse, 1 point",
          "object layer 2 \"paths\" (hidden), above 3 tile layers: 3 objects: 1 rectangle, 1 polygon, 1 polyline",
          "tiles used: 17 different"}},
        {"a damaged level record", [] {
             std::string bytes = file_of(rich_level());
             // XOR with a value other than 0 is sure to change the byte, while the length stays
             // right. The refusal then has to come from the content, unlike in the row after it,
             // which keeps just the first 80 bytes.
             bytes[bytes.size() - 3] ^= 0x55;
             return bytes;
         }, 1, {"does not load in the editor: ", "a level record"}},
        {"a level record cut short", [] { return file_of(rich_level()).substr(0, 80); }, 1,
         {"does not load in the editor: it is cut short"}},
    };
}

class LevelInfo : public LevelTool, public ::testing::WithParamInterface<info_row> {};

TEST_P(LevelInfo, TellsTheLayersAndObjectsOrWhyNot)
{
    write_file(dir / "a.map", GetParam().bytes());
    const run_result r = tool({"info", path("a.map")});
    EXPECT_EQ(r.code, GetParam().code) << r.output;
    for (const std::string &s : GetParam().says)
        EXPECT_NE(r.output.find(s), std::string::npos) << "lacks \"" << s << "\"\n" << r.output;
}

INSTANTIATE_TEST_SUITE_P(Each, LevelInfo, ::testing::ValuesIn(info_rows()), row_name());

// --- render against Tiled's rasterizer ---

constexpr int TILE = TOOL_TILE;
// Side by side in one row, so the picture is 160 x 40 pixels, as the TMX below declares it.
constexpr int SET_TILES = 4;

// Tile 0 opaque, for the first layer; tiles 1 to 3 with holes of alpha 0,
// and none of the four the same turned any way, so every flip shows. Each
// colour one of 5-6-5, which the tiles keep exactly.
std::vector<uint8_t> tileset_rgba()
{
    std::vector<uint8_t> px;
    // The picture's rows run across all four tiles, so the loop over the tiles lies between y and
    // x. With the tiles outermost they would come out one below the other.
    for (int y = 0; y < TILE; ++y)
        for (int t = 0; t < SET_TILES; ++t)
            for (int x = 0; x < TILE; ++x) {
                // Never true for tile 0. The last part cuts a slanted corner off each other tile,
                // larger with t: pixel (0, 0) is a hole in tiles 1 to 3, which the test of the
                // first layer relies on.
                const bool hole = t > 0 && ((x / 5 + y / 7 + t) % 3 == 0 || x + 2 * y < 10 * t);
                // Red rises with x, from 0 to 31 over the 40 columns. The x > y term adds 4 to
                // blue on one side of the diagonal, so a tile with its axes swapped looks
                // different.
                const rgb c = from_565((x * 31 / 39) << 11 | (y + 20 * t) << 5 | (8 * t + (x > y ? 4 : 0)));
                px.insert(px.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(hole ? 0 : 255)});
            }
    return px;
}

std::string flipped_rows(int w, int h, const std::function<uint32_t(int x, int y)> &gid)
{
    // Comma after each number but the last of all. The rows are not broken into lines, since the
    // width given in the layer's tag tells where they end.
    std::string text;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            text += std::to_string(gid(x, y)) + (x + 1 < w || y + 1 < h ? "," : "");
    return text;
}

std::string three_layer_tmx()
{
    const int w = 8, h = 6;
    auto layer = [&](int id, const char *name, const std::string &data, const char *extra = "") {
        return std::string("<layer id=\"") + std::to_string(id) + "\" name=\"" + name + "\" width=\"8\" height=\"6\"" +
               extra + "><data encoding=\"csv\">" + data + "</data></layer>";
    };
    // Puts a number from 0 to 7 into the three flip bits at the top of the GID. Along row 0 that
    // goes through all eight ways to turn a tile; cell (0, 1) gets 2 << 29, or 0x40000000, a
    // vertical flip.
    auto flips = [](int x, int y) { return uint32_t((x + 2 * y) % 8) << 29; };
    const std::string ground = flipped_rows(w, h, [&](int x, int y) { return 1 | flips(x, y); });
    // Tile 1 on the odd squares of a chessboard, with x and y swapped in the flips so they do not
    // run in step with those below. The firstgid is 1, so GID 2 is tile 1 and 0 is no tile.
    const std::string middle = flipped_rows(w, h, [&](int x, int y) { return (x + y) % 2 ? 2 | flips(y, x) : 0; });
    // Columns 0, 3 and 6, with tile 2 in the even rows and tile 3 in the odd ones. Some cells thus
    // have three tiles one over the other, and some have two or one.
    const std::string top = flipped_rows(w, h, [&](int x, int y) { return x % 3 == 0 ? (3 + y % 2) | flips(x, 1) : 0; });
    // The opaque tile in each cell of a layer marked not visible, on top of the rest. Were it
    // drawn, it would cover the whole picture and the comparison would fail.
    const std::string hidden = flipped_rows(w, h, [](int, int) { return 1u; });
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" "
                       "renderorder=\"right-down\" width=\"8\" height=\"6\" tilewidth=\"40\" tileheight=\"40\" "
                       "infinite=\"0\" nextlayerid=\"5\" nextobjectid=\"1\">\n"
                       "<tileset firstgid=\"1\" name=\"set\" tilewidth=\"40\" tileheight=\"40\" tilecount=\"4\" "
                       "columns=\"4\"><image source=\"set.png\" width=\"160\" height=\"40\"/></tileset>\n") +
           layer(1, "ground", ground) + layer(2, "middle", middle) + layer(3, "top", top) +
           layer(4, "covers all", hidden, " visible=\"0\"") + "\n</map>\n";
}

TEST_F(LevelTool, RenderOfTransparentAndFlippedTilesOnThreeLayersIsWhatTiledDraws)
{
    if (access(TMX_RASTERIZER, X_OK) != 0)
        GTEST_SKIP() << "Tiled's tmxrasterizer is not installed (Debian package tiled)";
    ASSERT_TRUE(write_png_rgba(path("set.png"), SET_TILES * TILE, TILE, tileset_rgba()));
    write_file(dir / "map.tmx", three_layer_tmx());
    // The tool's tiles are made from the very picture that the rasterizer reads through the TMX,
    // so a difference in the result comes from the drawing or the import, not from other art.
    ASSERT_EQ(tool({"tiles", "import", path("set.png"), path("tile.dat")}).code, 0);
    const run_result imported = tool({"import", path("map.tmx"), path("map.map")});
    ASSERT_EQ(imported.code, 0) << imported.output;
    const run_result ours = tool({"render", path("map.map"), path("ours.png"), "--tiles", path("tile.dat")});
    ASSERT_EQ(ours.code, 0) << ours.output;
    const run_result theirs =
        run_program({TMX_RASTERIZER, path("map.tmx"), path("tiled.png")}, dir / "raster.log", dir, HEADLESS_QT);
    ASSERT_EQ(theirs.code, 0) << theirs.output;
    EXPECT_TRUE(same_pictures(path("ours.png"), path("tiled.png")));
}

// What Tiled has no rule for: the first layer, and the placeholder on any
// layer, drawn whole, their pixels of the mask colour magenta.
TEST_F(LevelTool, TheFirstLayerAndThePlaceholderAreDrawnWhole)
{
    ASSERT_TRUE(write_png_rgba(path("set.png"), SET_TILES * TILE, TILE, tileset_rgba()));
    ASSERT_EQ(tool({"tiles", "import", path("set.png"), path("tile.dat")}).code, 0);
    // Both cells of the first layer hold tile 1, one with holes, so a hole there has nothing below
    // it to show.
    level lv = make_level(2, 1, 2, tile_cell(1));
    // Tile 9 in a set that has 0 to 3: the number is past the end, and the placeholder is drawn
    // for it.
    lv.layers[1].cells[cell_index(lv, 1, 0)] = tile_cell(SET_TILES + 5);
    level_rebuilt(lv);
    write_level(path("a.map"), lv);
    ASSERT_EQ(tool({"render", path("a.map"), path("a.png"), "--tiles", path("tile.dat")}).code, 0);
    picture pic;
    ASSERT_TRUE(read_png(path("a.png"), pic));
    const rgb magenta = from_565(0xf81f);
    // Pixel (0, 0) is in the cut corner of tile 1, as 0 + 2 * 0 is below 10. It is expected to
    // show the mask colour, red and blue full and no green.
    EXPECT_EQ(pic.at(0, 0), magenta) << "a hole of the first layer's tile";
    // Pixel (6, 3) of the second cell. Tile 1 below is opaque there: 6 + 2 * 3 = 12 is not below
    // 10, and (1 + 0 + 1) % 3 is not 0. Magenta can therefore come from the placeholder alone.
    EXPECT_EQ(pic.at(TILE + 6, 3), magenta) << "the placeholder's magenta over a pixel of a tile";
}

// The radar's colours show the topmost visible layer's tile, 0 where none.
TEST_F(LevelTool, RadarScaleShowsTheTopmostVisibleTile)
{
    // At scale 1 a cell is one pixel, and no tiles file is given: the tile number itself is read
    // as a 5-6-5 colour. So 0x001f is blue, 0x07e0 green and 0xf800 red.
    level lv = make_level(3, 1, 3, tile_cell(0x001f));
    // The flip bit must be taken off before the number is read as a colour, and the green has to
    // win over the blue below it.
    lv.layers[1].cells[cell_index(lv, 1, 0)] = tile_cell(0x07e0) | FLIP_D;
    lv.layers[2].cells[cell_index(lv, 2, 0)] = tile_cell(0xf800);
    // The third cell has red on the hidden layer and nothing on the two below. Red there would
    // mean the layer's flag was ignored.
    lv.layers[2].hidden = true;
    lv.layers[0].cells[cell_index(lv, 2, 0)] = CELL_EMPTY;
    level_rebuilt(lv);
    write_level(path("a.map"), lv);
    ASSERT_EQ(tool({"render", path("a.map"), path("radar.png"), "--scale", "1"}).code, 0);
    picture pic;
    ASSERT_TRUE(read_png(path("radar.png"), pic));
    // Asserted first, so that the three pixels read below are sure to lie inside the picture's
    // width.
    ASSERT_EQ(pic.w, 3);
    EXPECT_EQ(pic.at(0, 0), (rgb{0, 0, 255}));
    EXPECT_EQ(pic.at(1, 0), (rgb{0, 255, 0}));
    EXPECT_EQ(pic.at(2, 0), (rgb{0, 0, 0})) << "a hidden layer over an empty one shows nothing";
}

}  // namespace
