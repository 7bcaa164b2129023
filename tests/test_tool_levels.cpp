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

namespace {

using nlohmann::json;

const std::vector<std::string> HEADLESS_QT = {"QT_QPA_PLATFORM=offscreen"};
constexpr char EXAMPLES[] = "/usr/share/doc/tiled/examples";

bool tiled_installed() { return access(TILED_BINARY, X_OK) == 0; }

level read_level(const std::string &path)
{
    level lv;
    std::string why;
    EXPECT_EQ(read_level_file(path.c_str(), lv, &why), map_read_result::ok) << path << ": " << why;
    return lv;
}

void write_level(const std::string &path, const level &lv)
{
    const std::vector<uint8_t> bytes = encode_level_file(lv);
    write_file(path, std::string(bytes.begin(), bytes.end()));
}

// Every field of two levels alike, each difference named.
void expect_same_objects(const level_object &a, const level_object &b, const std::string &at)
{
    EXPECT_EQ(a.id, b.id) << at;
    EXPECT_EQ(a.name, b.name) << at;
    EXPECT_EQ(a.type, b.type) << at;
    EXPECT_EQ(a.x, b.x) << at;
    EXPECT_EQ(a.y, b.y) << at;
    EXPECT_EQ(a.width, b.width) << at;
    EXPECT_EQ(a.height, b.height) << at;
    EXPECT_EQ(a.rotation, b.rotation) << at;
    EXPECT_EQ(int(a.shape), int(b.shape)) << at;
    EXPECT_EQ(a.tile, b.tile) << at;
    EXPECT_EQ(a.visible, b.visible) << at;
    ASSERT_EQ(a.points.size(), b.points.size()) << at;
    for (size_t i = 0; i < a.points.size(); ++i)
        EXPECT_TRUE(a.points[i].x == b.points[i].x && a.points[i].y == b.points[i].y) << at << " point " << i;
    ASSERT_EQ(a.properties.size(), b.properties.size()) << at;
    for (size_t i = 0; i < a.properties.size(); ++i) {
        EXPECT_EQ(a.properties[i].name, b.properties[i].name) << at;
        EXPECT_EQ(a.properties[i].type, b.properties[i].type) << at << " " << a.properties[i].name;
        EXPECT_EQ(a.properties[i].value, b.properties[i].value) << at << " " << a.properties[i].name;
    }
}

void expect_same_level(const level &a, const level &b)
{
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    EXPECT_EQ(a.cell_w_px, b.cell_w_px);
    EXPECT_EQ(a.cell_h_px, b.cell_h_px);
    EXPECT_EQ(a.next_object_id, b.next_object_id);
    ASSERT_EQ(a.layers.size(), b.layers.size());
    for (size_t l = 0; l < a.layers.size(); ++l) {
        EXPECT_EQ(a.layers[l].name, b.layers[l].name) << "layer " << l;
        EXPECT_EQ(a.layers[l].hidden, b.layers[l].hidden) << "layer " << l;
        EXPECT_TRUE(a.layers[l].cells == b.layers[l].cells) << "the cells of layer " << l;
    }
    ASSERT_EQ(a.object_layers.size(), b.object_layers.size());
    for (size_t l = 0; l < a.object_layers.size(); ++l) {
        const object_layer &x = a.object_layers[l], &y = b.object_layers[l];
        EXPECT_EQ(x.name, y.name) << "object layer " << l;
        EXPECT_EQ(x.hidden, y.hidden) << "object layer " << l;
        EXPECT_EQ(x.above_tile_layers, y.above_tile_layers) << "object layer " << l;
        ASSERT_EQ(x.objects.size(), y.objects.size()) << "object layer " << l;
        for (size_t i = 0; i < x.objects.size(); ++i)
            expect_same_objects(x.objects[i], y.objects[i], "object " + x.objects[i].name);
    }
}

level_object object_of(uint32_t id, const char *name, object_shape shape, double x, double y)
{
    level_object o;
    o.id = id, o.name = name, o.shape = shape, o.x = x, o.y = y;
    return o;
}

// Three tile layers (the middle one hidden) with every flip and empty
// cells, an object layer between the tile layers and one on top, and an
// object of every shape; its properties in the order of their names, as
// Tiled keeps them.
level rich_level()
{
    level lv = make_level(12, 9, 3, tile_cell(0));
    lv.cell_w_px = 16, lv.cell_h_px = 24;
    const char *names[] = {"ground", "props", "roof"};
    for (int l = 0; l < 3; ++l)
        lv.layers[l].name = names[l];
    lv.layers[1].hidden = true;
    for (int x = 0; x < lv.width; ++x)
        for (int y = 0; y < lv.height; ++y) {
            const cell_t flips = cell_t((x + y) % 8) << 29;
            lv.layers[0].cells[cell_index(lv, x, y)] = tile_cell((x + 3 * y) % 7) | flips;
            if ((x + y) % 3 == 0)
                lv.layers[1].cells[cell_index(lv, x, y)] = tile_cell(9) | flips;
            if (x == y)
                lv.layers[2].cells[cell_index(lv, x, y)] = tile_cell(300 - x);
        }
    level_object box = object_of(1, "door", object_shape::rectangle, 16, 24);
    box.type = "trigger", box.width = 32, box.height = 48, box.rotation = 30;
    box.properties = {{"count", "int", "3"}, {"label", "string", "two words"}, {"ratio", "float", "0.5"},
                      {"solid", "bool", "true"}};
    level_object hidden = object_of(3, "secret", object_shape::ellipse, 40.5, 12.25);
    hidden.width = 20, hidden.height = 10, hidden.visible = false;
    level_object polygon = object_of(4, "pond", object_shape::polygon, 64, 72);
    polygon.points = {{0, 0}, {32, 0}, {16, 24.5}};
    level_object path = object_of(5, "path", object_shape::polyline, 8, 8);
    path.points = {{0, 0}, {-8, 16}, {40, 20}};
    level_object tile = object_of(6, "chest", object_shape::rectangle, 100, 150);
    tile.tile = tile_cell(5) | FLIP_H, tile.width = 40, tile.height = 40;
    lv.object_layers = {{"spawns", false, 1, {box, object_of(2, "start", object_shape::point, 24, 36), hidden}},
                        {"paths", true, 3, {polygon, path, tile}}};
    lv.next_object_id = 7;
    level_rebuilt(lv);
    return lv;
}

class LevelTool : public tool_folder_test {
protected:
    run_result tiled(const std::vector<std::string> &args)
    {
        std::vector<std::string> argv = {TILED_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        return run_program(argv, dir / "tiled.log", dir, HEADLESS_QT);
    }
};

// --- new and resize ---

struct shape_row {
    std::string name;
    std::function<void(const fs::path &dir)> lay_down;  // what is in the folder first
    std::vector<std::string> args;                       // file names in the folder
    int code;
    std::string says;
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
            lv.layers[0].cells[cell_index(lv, x, y)] = tile_cell(10 * x + y);
            lv.layers[2].cells[cell_index(lv, x, y)] = y == 1 ? tile_cell(x) | FLIP_V : CELL_EMPTY;
        }
    lv.layers[1].name = "hidden";
    lv.layers[1].hidden = true;
    lv.cell_w_px = 16, lv.cell_h_px = 8;
    lv.object_layers = {{"things", false, 2, {object_of(1, "a", object_shape::point, 5, 6)}}};
    lv.next_object_id = 2;
    level_rebuilt(lv);
    return lv;
}

void lay_small(const fs::path &dir) { write_level((dir / "a.map").string(), small_level()); }

// small_level() in a size, placed at (ax, ay), the new cells tile fill on the first layer.
level small_placed(int w, int h, int ax, int ay, int fill)
{
    const level from = small_level();
    level lv = make_level(w, h, 3, tile_cell(fill));
    lv.layers[1].name = "hidden", lv.layers[1].hidden = true;
    lv.cell_w_px = 16, lv.cell_h_px = 8;
    for (int l = 0; l < 3; ++l)
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                const int fx = x - ax, fy = y - ay;
                if (fx >= 0 && fx < from.width && fy >= 0 && fy < from.height)
                    lv.layers[l].cells[cell_index(lv, x, y)] = from.layers[l].cells[cell_index(from, fx, fy)];
            }
    lv.object_layers = from.object_layers;
    lv.object_layers[0].objects[0].x += ax * 16;
    lv.object_layers[0].objects[0].y += ay * 8;
    lv.next_object_id = 2;
    level_rebuilt(lv);
    return lv;
}

std::vector<shape_row> shape_rows()
{
    const std::string too_big = "is no level's size: a level is 1 to 4096 cells a side, in 1 to 8 tile layers";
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
    const std::string before = fs::exists(dir / "a.map") ? read_file(dir / "a.map") : "";
    const run_result r = tool(row.args, dir);
    EXPECT_EQ(r.code, row.code) << r.output;
    EXPECT_NE(r.output.find(row.says), std::string::npos) << "lacks \"" << row.says << "\"\n" << r.output;
    if (row.code != 0) {
        EXPECT_EQ(fs::exists(dir / "a.map") ? read_file(dir / "a.map") : "", before) << "the file changed";
    }
    if (row.made)
        expect_same_level(read_level(path("a.map")), row.made());
}

INSTANTIATE_TEST_SUITE_P(Each, Shape, ::testing::ValuesIn(shape_rows()), row_name());

TEST_F(LevelTool, APlainLevelIsTheMapFileByteForByte)
{
    ASSERT_EQ(tool({"new", path("a.map"), "100x100", "--tile", "3"}).code, 0);
    const std::string bytes = read_file(dir / "a.map");
    ASSERT_EQ(bytes.size(), 20012u);
    EXPECT_EQ(bytes.substr(0, 12), std::string("TESSARN\0\xe1\x7a\x14\x3f", 12));
    for (size_t i = 12; i < bytes.size(); i += 2)
        ASSERT_EQ(bytes.substr(i, 2), std::string("\3\0", 2)) << "offset " << i;
}

// --- Tiled's own example maps, as Tiled reads them ---

// Base64 as Tiled writes layer data: the standard alphabet, padded.
std::string from_base64(const std::string &text)
{
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    uint32_t bits = 0;
    int held = 0;
    for (char c : text) {
        const size_t d = digits.find(c);
        if (d == std::string::npos)
            continue;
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
    if (layer.value("compression", "") == "zlib") {
        std::string out(size_t(layer["width"].get<int>() * layer["height"].get<int>() * 4), '\0');
        uLongf size = uLongf(out.size());
        EXPECT_EQ(uncompress(reinterpret_cast<Bytef *>(&out[0]), &size,
                             reinterpret_cast<const Bytef *>(bytes.data()), uLong(bytes.size())),
                  Z_OK);
        bytes = out;
    }
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
        gids.push_back(uint32_t(uint8_t(bytes[i])) | uint32_t(uint8_t(bytes[i + 1])) << 8 |
                       uint32_t(uint8_t(bytes[i + 2])) << 16 | uint32_t(uint8_t(bytes[i + 3])) << 24);
    return gids;
}

// What a level has of a map, counted from Tiled's JSON of it: each tile
// layer's name, visibility, cells with a tile and flipped cells, and each
// object layer's objects and the tile layers below it.
struct counted_layer {
    std::string name;
    bool hidden;
    size_t tiles, flipped, objects;
    int below;  // object layers: tile layers before it
    bool objects_layer;
};

void count_layers(const json &layers, bool hidden, std::vector<counted_layer> &out, int &tile_layers)
{
    for (const json &layer : layers) {
        const bool h = hidden || !layer.value("visible", true);
        const std::string type = layer["type"];
        if (type == "group")
            count_layers(layer["layers"], h, out, tile_layers);
        if (type == "objectgroup")
            out.push_back({layer["name"], h, 0, 0, layer["objects"].size(), tile_layers, true});
        if (type != "tilelayer")
            continue;
        size_t tiles = 0, flipped = 0;
        for (uint32_t gid : layer_gids(layer))
            tiles += (gid & 0x0fffffff) != 0, flipped += (gid & 0xe0000000) != 0;
        out.push_back({layer["name"], h, tiles, flipped, 0, 0, false});
        ++tile_layers;
    }
}

std::vector<counted_layer> count_level(const level &lv)
{
    std::vector<counted_layer> out;
    for (size_t t = 0; t <= lv.layers.size(); ++t) {
        for (const object_layer &o : lv.object_layers)
            if (size_t(o.above_tile_layers) == t)
                out.push_back({o.name, o.hidden, 0, 0, o.objects.size(), int(t), true});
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
    if (row.file.size() > 3 && row.file.substr(row.file.size() - 3) == ".gz") {
        map = path("map.tmx");
        ASSERT_EQ(run_program({"/bin/sh", "-c", "zcat \"$0\" > \"$1\"", source, map}, dir / "zcat.log").code, 0);
    }
    const run_result ours = tool({"import", map, path("out.map")});
    ASSERT_EQ(ours.code, 0) << ours.output;
    EXPECT_NE(ours.output.find(row.layers), std::string::npos) << ours.output;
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
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].name, want[i].name) << "layer " << i;
        EXPECT_EQ(got[i].hidden, want[i].hidden) << want[i].name;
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

// A map written as Tiled writes one: every flip, an empty cell, a group,
// and every object shape with properties, a tile object, a text object.
const char EVERY_SHAPE_TMX[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="3" height="2" tilewidth="16" tileheight="24" infinite="0" nextlayerid="6" nextobjectid="9">
 <tileset firstgid="1" name="t" tilewidth="40" tileheight="40" tilecount="16" columns="4">
  <image source="set.png" width="160" height="160"/>
 </tileset>
 <layer id="1" name="Ground" width="3" height="2">
  <data encoding="csv">1,2147483650,1073741827,
536870916,3758096389,0</data>
 </layer>
 <group id="2" name="Above" visible="0">
  <objectgroup id="3" name="Things">
   <object id="1" name="door" type="trigger" x="16" y="24.5" width="32" height="48" rotation="90">
    <properties>
     <property name="count" type="int" value="3"/>
     <property name="note">two
lines</property>
     <property name="solid" type="bool" value="true"/>
    </properties>
   </object>
   <object id="2" name="start" x="8" y="8"><point/></object>
   <object id="3" x="1" y="2" width="3" height="4" visible="0"><ellipse/></object>
   <object id="4" name="pond" x="30" y="30"><polygon points="0,0 32,0 16,24.5"/></object>
   <object id="5" name="path" x="5" y="5"><polyline points="0,0 -8,16"/></object>
   <object id="6" name="chest" gid="2147483654" x="20" y="40" width="40" height="40"/>
   <object id="7" name="sign" x="2" y="3" width="50" height="20"><text>Hello</text></object>
   <object name="old" x="1" y="1"/>
  </objectgroup>
  <layer id="4" name="Top" width="3" height="2">
   <data encoding="csv">0,0,7,0,0,0</data>
  </layer>
 </group>
</map>
)";

level every_shape_level()
{
    level lv = make_level(3, 2, 2, CELL_EMPTY);
    lv.cell_w_px = 16, lv.cell_h_px = 24;
    lv.layers[0].name = "Ground", lv.layers[1].name = "Top", lv.layers[1].hidden = true;
    const cell_t ground[] = {tile_cell(0), tile_cell(1) | FLIP_H, tile_cell(2) | FLIP_V,
                             tile_cell(3) | FLIP_D, tile_cell(4) | FLIP_H | FLIP_V | FLIP_D, CELL_EMPTY};
    for (int i = 0; i < 6; ++i)
        lv.layers[0].cells[cell_index(lv, i % 3, i / 3)] = ground[i];
    lv.layers[1].cells[cell_index(lv, 2, 0)] = tile_cell(6);
    level_object door = object_of(1, "door", object_shape::rectangle, 16, 24.5);
    door.type = "trigger", door.width = 32, door.height = 48, door.rotation = 90;
    door.properties = {{"count", "int", "3"}, {"note", "string", "two\nlines"}, {"solid", "bool", "true"}};
    level_object ellipse = object_of(3, "", object_shape::ellipse, 1, 2);
    ellipse.width = 3, ellipse.height = 4, ellipse.visible = false;
    level_object pond = object_of(4, "pond", object_shape::polygon, 30, 30);
    pond.points = {{0, 0}, {32, 0}, {16, 24.5}};
    level_object path = object_of(5, "path", object_shape::polyline, 5, 5);
    path.points = {{0, 0}, {-8, 16}};
    level_object chest = object_of(6, "chest", object_shape::rectangle, 20, 40);
    chest.tile = tile_cell(5) | FLIP_H, chest.width = 40, chest.height = 40;
    level_object sign = object_of(7, "sign", object_shape::rectangle, 2, 3);
    sign.width = 50, sign.height = 20;
    lv.object_layers = {{"Things", true, 1,
                         {door, object_of(2, "start", object_shape::point, 8, 8), ellipse, pond, path, chest, sign,
                          object_of(9, "old", object_shape::rectangle, 1, 1)}}};
    lv.next_object_id = 10;
    level_rebuilt(lv);
    return lv;
}

TEST_F(LevelTool, EveryFlipAndObjectShapeComesInAsTiledWroteIt)
{
    write_file(dir / "a.tmx", EVERY_SHAPE_TMX);
    ASSERT_TRUE(write_png_rgba(path("set.png"), 160, 160, std::vector<uint8_t>(160 * 160 * 4, 200)));
    const run_result r = tool({"import", path("a.tmx"), path("out.map")});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("1 objects without an id of their own took new ones"), std::string::npos) << r.output;
    expect_same_level(read_level(path("out.map")), every_shape_level());

    if (!tiled_installed())
        GTEST_SKIP() << "Tiled is not installed (Debian package tiled)";
    ASSERT_EQ(tiled({"--export-map", "json", path("a.tmx"), path("a.tmj")}).code, 0);
    const run_result from_json = tool({"import", path("a.tmj"), path("json.map")});
    ASSERT_EQ(from_json.code, 0) << from_json.output;
    expect_same_level(read_level(path("json.map")), every_shape_level());
}

TEST_F(LevelTool, ObjectsMoveWithTheCellsIntoASize)
{
    write_file(dir / "a.tmx", EVERY_SHAPE_TMX);
    const run_result r =
        tool({"import", path("a.tmx"), path("out.map"), "--size", "10x10", "--at", "4,3", "--crop", "1,0"});
    ASSERT_EQ(r.code, 0) << r.output;
    const level lv = read_level(path("out.map"));
    const level_object &door = lv.object_layers[0].objects[0];
    EXPECT_EQ(door.x, 16 + (4 - 1) * 16);
    EXPECT_EQ(door.y, 24.5 + 3 * 24);
    EXPECT_EQ(lv.layers[0].cells[cell_index(lv, 4, 3)], tile_cell(1) | FLIP_H);
    EXPECT_EQ(lv.layers[1].cells[cell_index(lv, 0, 0)], CELL_EMPTY) << "the layers above the first stay empty";
}

// --- round trips through Tiled ---

class TiledRoundTrip : public LevelTool, public ::testing::WithParamInterface<const char *> {};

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
    auto lines = [](std::string text) {
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    };
    for (const auto &[layer, name] : std::vector<std::pair<std::string, std::string>>{{"1", "ground"}, {"props", "props"}}) {
        const run_result r = tool({"export", path("in.map"), path("ours.csv"), "--layer", layer});
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(lines(read_file(dir / "ours.csv")), lines(read_file(dir / ("tiled_" + name + ".csv")))) << name;
    }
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
constexpr int SET_TILES = 4;

// Tile 0 opaque, for the first layer; tiles 1 to 3 with holes of alpha 0,
// and none of the four the same turned any way, so every flip shows. Each
// colour one of 5-6-5, which the tiles keep exactly.
std::vector<uint8_t> tileset_rgba()
{
    std::vector<uint8_t> px;
    for (int y = 0; y < TILE; ++y)
        for (int t = 0; t < SET_TILES; ++t)
            for (int x = 0; x < TILE; ++x) {
                const bool hole = t > 0 && ((x / 5 + y / 7 + t) % 3 == 0 || x + 2 * y < 10 * t);
                const rgb c = from_565((x * 31 / 39) << 11 | (y + 20 * t) << 5 | (8 * t + (x > y ? 4 : 0)));
                px.insert(px.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(hole ? 0 : 255)});
            }
    return px;
}

std::string flipped_rows(int w, int h, const std::function<uint32_t(int x, int y)> &gid)
{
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
    auto flips = [](int x, int y) { return uint32_t((x + 2 * y) % 8) << 29; };
    const std::string ground = flipped_rows(w, h, [&](int x, int y) { return 1 | flips(x, y); });
    const std::string middle = flipped_rows(w, h, [&](int x, int y) { return (x + y) % 2 ? 2 | flips(y, x) : 0; });
    const std::string top = flipped_rows(w, h, [&](int x, int y) { return x % 3 == 0 ? (3 + y % 2) | flips(x, 1) : 0; });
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
    level lv = make_level(2, 1, 2, tile_cell(1));
    lv.layers[1].cells[cell_index(lv, 1, 0)] = tile_cell(SET_TILES + 5);
    level_rebuilt(lv);
    write_level(path("a.map"), lv);
    ASSERT_EQ(tool({"render", path("a.map"), path("a.png"), "--tiles", path("tile.dat")}).code, 0);
    picture pic;
    ASSERT_TRUE(read_png(path("a.png"), pic));
    const rgb magenta = from_565(0xf81f);
    EXPECT_EQ(pic.at(0, 0), magenta) << "a hole of the first layer's tile";
    EXPECT_EQ(pic.at(TILE + 6, 3), magenta) << "the placeholder's magenta over a pixel of a tile";
}

// The radar's colours show the topmost visible layer's tile, 0 where none.
TEST_F(LevelTool, RadarScaleShowsTheTopmostVisibleTile)
{
    level lv = make_level(3, 1, 3, tile_cell(0x001f));
    lv.layers[1].cells[cell_index(lv, 1, 0)] = tile_cell(0x07e0) | FLIP_D;
    lv.layers[2].cells[cell_index(lv, 2, 0)] = tile_cell(0xf800);
    lv.layers[2].hidden = true;
    lv.layers[0].cells[cell_index(lv, 2, 0)] = CELL_EMPTY;
    level_rebuilt(lv);
    write_level(path("a.map"), lv);
    ASSERT_EQ(tool({"render", path("a.map"), path("radar.png"), "--scale", "1"}).code, 0);
    picture pic;
    ASSERT_TRUE(read_png(path("radar.png"), pic));
    ASSERT_EQ(pic.w, 3);
    EXPECT_EQ(pic.at(0, 0), (rgb{0, 0, 255}));
    EXPECT_EQ(pic.at(1, 0), (rgb{0, 255, 0}));
    EXPECT_EQ(pic.at(2, 0), (rgb{0, 0, 0})) << "a hidden layer over an empty one shows nothing";
}

}  // namespace
