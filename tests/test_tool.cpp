// tessarn-map run as its own process on files the tests lay down byte by
// byte, with a small tile datafile packed by the library's dat utility.
#include <allegro.h>
#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tool_harness.h"
#include "view/art_layout.h"
#include "view/tile_image.h"

using nlohmann::json;

namespace {

constexpr int SIDE = 100;
constexpr int CELLS = SIDE * SIDE;
constexpr int TILE = 40;
// These are the bits of the 32-bit floats 0.58, 0.55 and 0.56. Written low byte first, 0x3f147ae1
// becomes e1 7a 14 3f, the bytes that the info cases look for.
constexpr uint32_t VERSION_058 = 0x3f147ae1;
constexpr uint32_t VERSION_055 = 0x3f0ccccd;
constexpr uint32_t VERSION_056 = 0x3f0f5c29;

// The tiles of the test datafile: pure colours that survive 5-6-5 exactly,
// red and blue both, so channels swapped anywhere on the way show.
const std::vector<rgb> TILE_COLOURS = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
constexpr int MISSING_TILE = 9;  // beyond the datafile: drawn with the placeholder

using cells_t = std::vector<uint16_t>;  // cell (x, y) at x * 100 + y, as the editor keeps them
// Cells run down a column first, so the right neighbour is 100 places on: (3, 8) is at 308 and (8,
// 3) at 803. CSV and Tiled data run along rows, so each conversion has to transpose.
int at(int x, int y) { return x * SIDE + y; }

// Builds the expected file without the program's own encoder: 8 bytes of name, 4 of version and 2
// for each of 10000 cells, 20012 in all.
std::string map_file_bytes(const cells_t &cells, uint32_t version = VERSION_058)
{
    // The name has seven letters; the length 8 takes in the literal's terminating zero as the
    // eighth byte.
    std::string bytes("TESSARN", 8);
    for (int i = 0; i < 4; ++i)
        bytes += char(version >> (8 * i));
    // Both bytes are split off by hand, low byte first, so the file is the same whatever the
    // machine's byte order.
    for (uint16_t c : cells)
        bytes += char(c & 0xff), bytes += char(c >> 8);
    return bytes;
}

// Every cell different along both axes, so a swapped x and y shows, and the
// extremes of the 16-bit range at the corners.
cells_t sample_cells()
{
    // The steps 7 and 13 tell the axes apart: cell (3, 8) holds 125 % 60 = 5, while (8, 3) holds
    // 95 % 60 = 35.
    cells_t cells(CELLS);
    for (int x = 0; x < SIDE; ++x)
        for (int y = 0; y < SIDE; ++y)
            cells[at(x, y)] = uint16_t((x * 7 + y * 13) % 60);
    cells[at(0, 0)] = 0xf800;
    cells[at(99, 0)] = 0x07e0;
    cells[at(0, 99)] = 0x001f;
    cells[at(99, 99)] = 0xffff;
    // Tile 0 becomes GID 1 on export, the lowest there is. As the second cell of the first row, it
    // is also the one named when the tileset's first GID is raised to 10.
    cells[at(1, 0)] = 0;
    cells[at(50, 50)] = 0x8410;
    return cells;
}

// The map the tile pictures are checked on: tiles 0..3 and one missing tile.
cells_t tile_cells()
{
    // A step right changes the tile by 1 and a step down by 2, modulo 4, so adjacent cells differ
    // in colour and a picture shifted by one cell shows.
    cells_t cells(CELLS);
    for (int x = 0; x < SIDE; ++x)
        for (int y = 0; y < SIDE; ++y)
            cells[at(x, y)] = uint16_t((x + 2 * y) % 4);
    cells[at(5, 7)] = MISSING_TILE;
    return cells;
}

// A row's name as a test name: letters, digits and underscores.
template <typename Row>
std::string row_name(const ::testing::TestParamInfo<Row> &info)
{
    // gtest accepts only letters, digits and underscores in these names and needs them to be
    // unique, so two rows of a table must differ in more than punctuation.
    std::string name = info.param.name;
    // The cast is needed because isalnum is undefined for a negative char.
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

class ToolTest : public tool_folder_test {
protected:
    std::string write_map(const std::string &name, const cells_t &cells)
    {
        write_file(dir / name, map_file_bytes(cells));
        return path(name);
    }

    // Flat tiles written as 24-bit BMP files and packed at 16 bits.
    std::string make_tiles()
    {
        std::vector<std::string> argv = {DAT_TOOL, "-bpp", "16", "-t", "BMP", "-a", path("tiles.dat")};
        for (size_t n = 0; n < TILE_COLOURS.size(); ++n) {
            // The number in the name keeps the tiles in the same order whether they are taken as
            // given or sorted by name, so object n has colour n.
            const std::string name = path("t0" + std::to_string(n) + ".bmp");
            write_file(name, flat_bmp(TILE_COLOURS[n]));
            argv.push_back(name);
        }
        const run_result packed = run_program(argv, dir / "dat.log");
        // An EXPECT, because gtest's ASSERT macros return without a value and this method returns
        // a string.
        EXPECT_EQ(packed.code, 0) << packed.output;
        return path("tiles.dat");
    }

    // Also leaves in.map and tiles.dat in the test's folder. Callers rely on both names
    // afterwards, to compare the map that comes back or to render the same map.
    std::string exported_tmj(const cells_t &cells)
    {
        const std::string tiles = make_tiles(), map = write_map("in.map", cells);
        const run_result r = tool({"export", map, path("out.tmj"), "--tiles", tiles});
        EXPECT_EQ(r.code, 0) << r.output;
        return path("out.tmj");
    }
};

// --- command line ---

struct line_case {
    const char *name;
    std::vector<std::string> args;  // run in the test's folder, where no file exists
    int code;
    const char *says;
};
// Without this, gtest would print the row as raw bytes in its messages.
void PrintTo(const line_case &c, std::ostream *out) { *out << c.name; }

// Code 2 stands for a mistake on the command line. The rows name files that do not exist and still
// expect 2, so the line has to be checked before a file is opened; a missing file gives 1.
const line_case LINE_CASES[] = {
    {"no_command", {}, 2, "no command given"},
    {"help", {"--help"}, 0, "usage: tessarn-map COMMAND"},
    {"help_names_version", {"--help"}, 0, "tessarn-map --help | --version"},
    {"version_is_the_programs", {"--version"}, 0, "tessarn-map " TESSARN_VERSION "\n"},
    {"unknown_command", {"draw", "a.map"}, 2, "unknown command draw"},
    {"info_help", {"info", "--help"}, 0, "usage: tessarn-map info FILE"},
    {"render_help", {"render", "--help"}, 0, "--scale 1"},
    {"export_help", {"export", "--help"}, 0, "OUT.tiles.png"},
    {"import_help", {"import", "--help"}, 0, "GID minus the tileset's firstgid"},
    {"info_without_a_file", {"info"}, 2, "give exactly one map file"},
    {"unknown_option", {"info", "a.map", "--verbose", "1"}, 2, "unknown option --verbose"},
    {"scale_0", {"render", "a.map", "o.png", "--scale", "0"}, 2, "--scale is a whole number from 1 to 40"},
    {"scale_41", {"render", "a.map", "o.png", "--scale", "41"}, 2, "--scale is a whole number from 1 to 40"},
    {"scale_not_a_number", {"render", "a.map", "o.png", "--scale", "20px"}, 2, "--scale is a whole number"},
    {"option_without_value", {"render", "a.map", "o.png", "--tiles"}, 2, "--tiles needs a value"},
    {"picture_not_png", {"render", "a.map", "o.bmp", "--scale", "1"}, 2, "ends in .png"},
    {"export_to_txt", {"export", "a.map", "o.txt"}, 2, "ends in .csv, .tmj or .json"},
    {"import_from_txt", {"import", "in.txt", "o.map"}, 2, "ends in .csv, .tmj or .json"},
};

class CommandLine : public ToolTest, public ::testing::WithParamInterface<line_case> {};

TEST_P(CommandLine, HelpsOrNamesTheMistake)
{
    // The test's folder is the working directory, so relative names such as a.map cannot meet
    // files lying elsewhere.
    const run_result r = tool(GetParam().args, dir);
    EXPECT_EQ(r.code, GetParam().code) << r.output;
    EXPECT_NE(r.output.find(GetParam().says), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Each, CommandLine, ::testing::ValuesIn(LINE_CASES), row_name<line_case>);

// --- info ---

enum class laid_down { file, nothing, fifo };

struct info_case {
    const char *name;
    std::string bytes;  // the file's bytes when one is laid down
    int code;
    std::vector<std::string> says;
    // Checked both ways: when false, the counts must be absent from the output.
    bool counts;  // whether the tile counts are listed
    laid_down what = laid_down::file;
};
void PrintTo(const info_case &c, std::ostream *out) { *out << c.name; }

std::vector<info_case> info_cases()
{
    // Three corners get 65535 and the other 9997 cells keep 7, which gives the two counts expected
    // below. The top value also checks that tile numbers are read as unsigned.
    cells_t cells(CELLS, 7);
    cells[at(0, 0)] = cells[at(99, 0)] = cells[at(99, 99)] = 65535;
    const std::string record = map_file_bytes(cells);
    // The short record ends inside the cells. The longer one has 88 bytes too many, 20100 in all,
    // and must still load from its first 20012.
    return {
        {"own_version", record, 0, {"loads in the editor", "size: 20012 bytes", "version: 0.58 (bytes e1 7a 14 3f)",
                                    "tiles used: 2 different", "tile     7:  9997 cells", "tile 65535:     3 cells"},
         true},
        {"version_055", map_file_bytes(cells, VERSION_055), 0, {"loads in the editor", "bytes cd cc 0c 3f"}, true},
        {"version_056", map_file_bytes(cells, VERSION_056), 1,
         {"does not load", "its version 0.56 (bytes 29 5c 0f 3f)", "as stored", "tile     7:  9997 cells"}, true},
        {"short", record.substr(0, 100), 1, {"does not load", "100 bytes long", "needs 20012"}, false},
        {"empty", "", 1, {"0 bytes long"}, false},
        {"longer", record + std::string(88, 'x'), 0, {"reads its first 20012 bytes", "size: 20100 bytes"}, true},
        {"no_file", "", 1, {"cannot open"}, false, laid_down::nothing},
        {"fifo_which_must_not_block", "", 1, {"cannot open"}, false, laid_down::fifo},
    };
}

class Info : public ToolTest, public ::testing::WithParamInterface<info_case> {};

TEST_P(Info, TellsWhetherAndWhyTheEditorLoadsAFile)
{
    const info_case &c = GetParam();
    const std::string file = path("file.map");
    if (c.what == laid_down::file)
        write_file(file, c.bytes);
    // Opening a FIFO for reading normally waits for a writer. None comes here, so a tool that
    // simply opened it would hang the test.
    if (c.what == laid_down::fifo) {
        ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
    }
    const run_result r = tool({"info", file});
    EXPECT_EQ(r.code, c.code) << r.output;
    for (const std::string &s : c.says)
        EXPECT_NE(r.output.find(s), std::string::npos) << "lacks \"" << s << "\"\n" << r.output;
    // Comparing the two truth values fails on counts that are missing as well as on counts that
    // should not be there.
    EXPECT_EQ(r.output.find("tiles used") != std::string::npos, c.counts) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Each, Info, ::testing::ValuesIn(info_cases()), row_name<info_case>);

// --- round trips ---

TEST_F(ToolTest, CsvIsOneLinePerRowAndComesBackToTheSameBytes)
{
    const cells_t cells = sample_cells();
    const std::string map = write_map("in.map", cells);
    ASSERT_EQ(tool({"export", map, path("out.csv")}).code, 0);

    std::vector<std::vector<std::string>> rows;
    std::istringstream text(read_file(dir / "out.csv"));
    for (std::string line; std::getline(text, line);) {
        rows.emplace_back();
        std::istringstream fields(line);
        for (std::string f; std::getline(fields, f, ',');)
            rows.back().push_back(f);
    }
    // Must hold before the loop below, which indexes rows by y without a check. Within a row, at()
    // throws if the row is short.
    ASSERT_EQ(rows.size(), size_t(SIDE));
    // The corners show a row or column out of place, and the mirrored pair (3, 8) and (8, 3) shows
    // swapped axes.
    for (const auto &[x, y] : std::vector<std::pair<int, int>>{{0, 0}, {99, 0}, {0, 99}, {99, 99}, {3, 8}, {8, 3}})
        EXPECT_EQ(rows[y].at(x), std::to_string(cells[at(x, y)])) << "cell " << x << "," << y;

    const run_result r = tool({"import", path("out.csv"), path("back.map")});
    ASSERT_EQ(r.code, 0) << r.output;
    // The whole file is compared, so the import must also write the same name and version in front
    // of the cells.
    EXPECT_EQ(read_file(dir / "back.map"), read_file(map));
}

TEST_F(ToolTest, TiledJsonHoldsGidsRowByRowAndComesBackToTheSameBytes)
{
    const cells_t cells = sample_cells();
    const std::string tmj = exported_tmj(cells);
    const json map = json::parse(read_file(tmj));
    EXPECT_EQ(map["orientation"], "orthogonal");
    EXPECT_EQ(map["infinite"], false);
    EXPECT_EQ(map["tilewidth"], TILE);
    // Tiled's data runs along rows, so cell (x, y) is at y * 100 + x: (3, 8) is entry 803, though
    // the map file keeps it at 308. Each entry is the tile plus the first GID, 1.
    const json &data = map["layers"][0]["data"];
    ASSERT_EQ(data.size(), size_t(CELLS));
    for (const auto &[x, y] : std::vector<std::pair<int, int>>{{0, 0}, {99, 0}, {0, 99}, {99, 99}, {3, 8}, {8, 3}})
        EXPECT_EQ(data[y * SIDE + x], cells[at(x, y)] + 1) << "cell " << x << "," << y;

    // The tileset reaches the highest tile used, so Tiled finds every GID.
    const json &tileset = map["tilesets"][0];
    EXPECT_EQ(tileset["firstgid"], 1);
    // The sample's highest tile is 65535, so a tileset counted from 0 needs 65536 tiles.
    EXPECT_EQ(tileset["tilecount"], 65536);
    picture atlas;
    ASSERT_TRUE(read_png(dir / tileset["image"].get<std::string>(), atlas));
    EXPECT_EQ(atlas.w, tileset["columns"].get<int>() * TILE);
    // At least, not exactly, because the last row of the atlas may have places left over.
    EXPECT_GE(atlas.w / TILE * (atlas.h / TILE), 65536);
    // The pixel is taken five in from the tile's corner. The first four tiles are looked for side
    // by side in the top row of the atlas.
    for (int tile = 0; tile < int(TILE_COLOURS.size()); ++tile)
        EXPECT_EQ(atlas.at(tile * TILE + 5, 5), TILE_COLOURS[tile]) << "tile " << tile;

    const run_result r = tool({"import", tmj, path("back.map")});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(read_file(dir / "back.map"), read_file(path("in.map")));
}

// --- import ---

// rows lines of 100 zeros.
std::string rows_of_zeros(int rows)
{
    std::string row;
    // The comma goes before each number but the first, so a row has 100 fields and no empty one at
    // its end.
    for (int x = 0; x < SIDE; ++x)
        row += x ? ",0" : "0";
    std::string text;
    for (int y = 0; y < rows; ++y)
        text += row + "\n";
    return text;
}

std::string csv_of(const cells_t &cells, const char *eol = "\n")
{
    std::string text;
    // The outer loop runs over y although the cells are stored by x, because a line of the text is
    // a row of the map. The last number of a row takes the line ending in place of a comma.
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            text += std::to_string(cells[at(x, y)]) + (x + 1 < SIDE ? "," : eol);
    return text;
}

// The braces decide the JSON: a list of pairs that start with a string becomes an object, and one
// more pair of braces around it makes an array of that object. The layer and the tileset need both
// levels.
json tmj_of(const cells_t &cells, int firstgid = 1)
{
    json data = json::array();
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            data.push_back(cells[at(x, y)] + firstgid);
    return {{"width", SIDE}, {"height", SIDE}, {"infinite", false},
            {"layers", {{{"type", "tilelayer"}, {"name", "map"}, {"width", SIDE}, {"height", SIDE}, {"data", data}}}},
            {"tilesets", {{{"firstgid", firstgid}, {"name", "t"}}}}};
}

// Packs each GID as four bytes, low byte first, the layout of Tiled's base64 layers: GID 1 becomes
// 01 00 00 00.
std::string base64_of_gids(const json &data)
{
    std::string bytes;
    for (const json &gid : data)
        for (int i = 0; i < 4; ++i)
            bytes += char(gid.get<uint32_t>() >> (8 * i));
    return base64(bytes);
}

struct import_case {
    const char *name;
    // Cases use the same text under .tmj and .json, since the reader is chosen by the name and not
    // by the content.
    const char *file;  // its ending picks the reader
    std::string text;
    const char *says;  // empty: accepted, and must give sample_cells()
};

std::vector<import_case> import_cases()
{
    const cells_t cells = sample_cells();
    const std::string csv = csv_of(cells);
    // Swaps one line of a good file, counted from 1 as the error messages count. The other lines
    // stay valid, so the fault reported must be the one put in.
    auto csv_with_line = [&](int line, const std::string &text) {
        std::vector<std::string> lines;
        std::istringstream in(csv);
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        lines[line - 1] = text;
        std::string out;
        for (const std::string &l : lines)
            out += l + "\n";
        return out;
    };
    // The row of 99 is wrong by itself. With "-2," or "," in front it has 100 fields again, so
    // that only the first field is at fault and not the length.
    std::string row_of_99, row_with_big = "0,0,0,70000";
    for (int i = 0; i < 99; ++i)
        row_of_99 += i ? ",1" : "1";
    // Starts at 4 because four numbers are already there; the row comes to exactly 100 and its
    // fourth number is the faulty one.
    for (int i = 4; i < SIDE; ++i)
        row_with_big += ",0";
    // Each call builds a new map, so a change made for one case cannot reach the next.
    auto tmj = [&](auto change) {
        json map = tmj_of(cells);
        change(map);
        return map.dump();
    };
    // The return type is spelled out as a reference: a lambda's deduced type would be a copy, and
    // the changes made through it would be lost.
    json &(*layer)(json &) = [](json &m) -> json & { return m["layers"][0]; };

    return {
        {"csv as exported", "a.csv", csv, ""},
        {"csv with CRLF and a byte order mark", "a.csv", "\xef\xbb\xbf" + csv_of(cells, "\r\n"), ""},
        {"csv without the last newline", "a.csv", csv.substr(0, csv.size() - 1), ""},
        {"csv of 4097 rows", "a.csv", rows_of_zeros(4097),
         "the map is 100 x 4097 cells in 1 tile layer, more than a level holds: a level is 1 to 4096 cells a side"},
        {"csv row of 99 numbers", "a.csv", csv_with_line(5, row_of_99), "line 5: 99 numbers; a map row has 100"},
        {"csv number above 65535", "a.csv", csv_with_line(3, row_with_big), "line 3, number 4: \"70000\""},
        {"csv negative number", "a.csv", csv_with_line(2, "-2," + row_of_99),
         "line 2, number 1: \"-2\" is not a tile number from 0 to 65535"},
        {"csv empty field", "a.csv", csv_with_line(7, "," + row_of_99), "line 7, number 1: \"\""},
        {"csv empty file", "a.csv", "", "0 rows"},

        {"tmj as Tiled writes it", "a.tmj", tmj([](json &) {}), ""},
        {"json ending", "a.json", tmj([](json &) {}), ""},
        {"tmj with firstgid 5", "a.tmj", tmj_of(cells, 5).dump(), ""},
        {"tmj only tile layer under another name", "a.tmj", tmj([&](json &m) { layer(m)["name"] = "ground"; }), ""},
        {"tmj uncompressed base64", "a.tmj", tmj([&](json &m) {
             // The array is packed before the text takes its place. No compression is named, so
             // the reader must take the decoded bytes as the GIDs themselves.
             layer(m)["data"] = base64_of_gids(layer(m)["data"]);
             layer(m)["encoding"] = "base64";
         }), ""},
        {"tmj not JSON", "a.tmj", "{\n \"width\": 100,\n oops }", "not valid JSON: parse error at line 3, column 2"},
        {"tmj 50 wide", "a.tmj", tmj([](json &m) { m["width"] = 50; }), "layers[0].width is 100, not the map's 50"},
        {"tmj no height", "a.tmj", tmj([](json &m) { m.erase("height"); }), "\"height\" is missing"},
        {"tmj infinite", "a.tmj", tmj([](json &m) { m["infinite"] = true; }), "\"infinite\" is true"},
        {"tmj no layers", "a.tmj", tmj([](json &m) { m.erase("layers"); }), "\"layers\" is missing"},
        {"tmj only an object layer", "a.tmj",
         tmj([](json &m) { m["layers"] = {{{"type", "objectgroup"}, {"name", "map"}}}; }), "no tile layer"},
        {"tmj nine tile layers", "a.tmj", tmj([&](json &m) {
             // Eight copies and the layer already there make nine, one more than a level holds.
             for (int i = 0; i < 8; ++i)
                 m["layers"].push_back(layer(m));
         }), "\"layers\" has 9 tile layers; a level holds at most 8, and --layer NAME takes one of them"},
        {"tmj layer 100 x 99", "a.tmj", tmj([&](json &m) { layer(m)["height"] = 99; }), "layers[0].height is 99"},
        {"tmj 9999 cells", "a.tmj", tmj([&](json &m) { layer(m)["data"].erase(9999); }), "has 9999 cells"},
        {"tmj hexagonal rotation", "a.tmj", tmj([&](json &m) { layer(m)["data"][101] = 0x10000003u; }),
         "layers[0].data[101] (cell 1, 1) is turned by Tiled's hexagonal 120-degree rotation (GID 0x10000003)"},
        {"tmj tile above 65535", "a.tmj", tmj([&](json &m) { layer(m)["data"][5] = 65537; }),
         "GID 65537, tile 65536, outside 0 to 65535"},
        {"tmj gid below firstgid", "a.tmj", tmj([&](json &m) { m["tilesets"][0]["firstgid"] = 10; }),
         "(cell 1, 0) is GID 1, below the first GID 10 of its only tileset, \"t\""},
        {"tmj text in the data", "a.tmj", tmj([&](json &m) { layer(m)["data"][3] = "x"; }),
         "layers[0].data[3] (cell 3, 0) is \"x\", not a tile GID"},
        {"tmj zlib data cut short", "a.tmj", tmj([&](json &m) {
             layer(m)["data"] = "eJzt";
             layer(m)["encoding"] = "base64";
             layer(m)["compression"] = "zlib";
         }), "layers[0].data: the zlib data ends early"},
        {"tmj two tilesets", "a.tmj", tmj([](json &m) { m["tilesets"].push_back({{"firstgid", 100}}); }),
         "\"tilesets\" has 2 tilesets"},
        {"tmj infinite as text", "a.tmj", tmj([](json &m) { m["infinite"] = "no"; }), "wrong type"},
    };
}

void PrintTo(const import_case &c, std::ostream *out) { *out << c.name; }

class Import : public ToolTest, public ::testing::WithParamInterface<import_case> {};

TEST_P(Import, ReadsWhatToolsWriteAndNamesTheFaultOtherwise)
{
    const import_case &c = GetParam();
    const std::string in = path(c.file), out = path("out.map");
    write_file(in, c.text);
    const run_result r = tool({"import", in, out});
    // An empty text marks a file that must be accepted. These rows all describe the same sample
    // cells, so one comparison serves them.
    if (*c.says == '\0') {
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(read_file(out), map_file_bytes(sample_cells()));
        return;
    }
    // Code 1, not the 2 of a wrong command line: the command is right and the file is at fault.
    EXPECT_EQ(r.code, 1) << r.output;
    // The message must name the input file as it was given, followed by the fault.
    EXPECT_NE(r.output.find(in + ": "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(out)) << "wrote a map";
}

INSTANTIATE_TEST_SUITE_P(Each, Import, ::testing::ValuesIn(import_cases()), row_name<import_case>);

// --- render ---

struct pixel_case {
    int x, y;  // picture pixel
    rgb want;
};

TEST_F(ToolTest, RadarScalePicturesTileNumbersAsColours)
{
    const std::string map = write_map("in.map", sample_cells());
    // No tiles are given, as at one pixel a cell the tile's number itself is taken as a 5-6-5
    // colour.
    const run_result r = tool({"render", map, path("radar.png"), "--scale", "1"});
    ASSERT_EQ(r.code, 0) << r.output;
    picture pic;
    ASSERT_TRUE(read_png(dir / "radar.png", pic));
    ASSERT_EQ(pic.w, SIDE);
    ASSERT_EQ(pic.h, SIDE);
    // The corner numbers are pure colours: 0xf800 is red, 0x07e0 green and 0x001f blue. 0x8410
    // splits into 16, 32 and 16, which widen to 132, 130 and 132; the uneven middle value shows
    // that green has six bits.
    const std::vector<pixel_case> cases = {
        {0, 0, {255, 0, 0}},  {99, 0, {0, 255, 0}},  {0, 99, {0, 0, 255}},
        {99, 99, {255, 255, 255}}, {1, 0, {0, 0, 0}}, {50, 50, {132, 130, 132}},
        {3, 8, from_565((3 * 7 + 8 * 13) % 60)},
    };
    for (const pixel_case &c : cases)
        EXPECT_EQ(pic.at(c.x, c.y), c.want) << "pixel " << c.x << "," << c.y;
}

class TileScale : public ToolTest, public ::testing::WithParamInterface<int> {};

TEST_P(TileScale, DrawsEachCellsImageInPlace)
{
    const int px = GetParam();
    const cells_t cells = tile_cells();
    const std::string tiles = make_tiles(), map = write_map("in.map", cells), out = path("map.png");
    const run_result r = tool({"render", map, out, "--tiles", tiles, "--scale", std::to_string(px)});
    ASSERT_EQ(r.code, 0) << r.output;
    picture pic;
    ASSERT_TRUE(read_png(out, pic));
    ASSERT_EQ(pic.w, SIDE * px);
    ASSERT_EQ(pic.h, SIDE * px);
    // The list leaves out cell (5, 7): its tile 9 has no entry among the four colours, and looking
    // it up would read past their end.
    for (const auto &[x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {37, 62}, {99, 99}})
        for (const auto &[dx, dy] : std::vector<std::pair<int, int>>{{0, 0}, {px - 1, px - 1}, {px - 1, 0}})
            EXPECT_EQ(pic.at(x * px + dx, y * px + dy), TILE_COLOURS[cells[at(x, y)]])
                << "cell " << x << "," << y << " pixel +" << dx << ",+" << dy;
}

INSTANTIATE_TEST_SUITE_P(Each, TileScale, ::testing::Values(40, 20),
                         [](const auto &info) { return "scale_" + std::to_string(info.param); });

// The default tiles, textured, so a pixel taken from the wrong place
// shows, on a map of all of them and one number past them (the placeholder).
cells_t default_tile_cells()
{
    // The remainder by one more than the count lets the number just past the last tile occur as
    // well, which brings in the placeholder.
    cells_t cells(CELLS);
    for (int x = 0; x < SIDE; ++x)
        for (int y = 0; y < SIDE; ++y)
            cells[at(x, y)] = uint16_t((x * 7 + y * 3) % (DEFAULT_TILE_COUNT + 1));
    return cells;
}

// Tile images as the editor loads them, for the pictures computed here.
struct loaded_tiles {
    // Holds the datafile for as long as the test reads tile images, and unloads it at the end. The
    // deleter is a plain function pointer, so it has to be given even while the pointer is null.
    std::unique_ptr<DATAFILE, void (*)(DATAFILE *)> data{nullptr, unload_datafile};
    explicit loaded_tiles(const std::string &path)
    {
        // Allegro has to be running before it can load a datafile. If loading fails, the pointer
        // stays null, and the test has to check that before it asks for an image.
        start_library();
        data.reset(load_datafile(path.c_str()));
        if (data)
            prepare_tile_images(data.get());
    }
};

// Reading a picture of every scale against one computed here, pixel by
// pixel: at N pixels a cell, pixel (x, y) of a cell is its tile's pixel
// (x * 40 / N, y * 40 / N), the nearest one under it.
class RenderScale : public ToolTest, public ::testing::WithParamInterface<int> {};

TEST_P(RenderScale, EachPixelIsTheTilesPixelUnderIt)
{
    const int n = GetParam();
    const cells_t cells = default_tile_cells();
    const std::string map = write_map("in.map", cells), tiles = TESSARN_DATA_DIR "/tile.dat";
    const run_result r = tool({"render", map, path("map.png"), "--tiles", tiles, "--scale", std::to_string(n)});
    ASSERT_EQ(r.code, 0) << r.output;
    picture pic;
    ASSERT_TRUE(read_png(dir / "map.png", pic));
    ASSERT_EQ(pic.w, SIDE * n);
    ASSERT_EQ(pic.h, SIDE * n);
    const loaded_tiles loaded(tiles);
    ASSERT_NE(loaded.data, nullptr);
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) {
            BITMAP *tile = tile_image(cells[at(x / n, y / n)]);
            // Multiplying before dividing keeps the fraction until the end. At 3 pixels a cell,
            // picture column 5 is pixel 2 of cell 1 and takes tile column 2 * 40 / 3 = 26. The
            // result stays below 40, since the remainder is below n.
            const int tx = x % n * TILE / n, ty = y % n * TILE / n;
            // ASSERT stops at the first wrong pixel; a picture at scale 39 has over fifteen
            // million, and an EXPECT could report each of them.
            ASSERT_EQ(pic.at(x, y), from_565(getpixel(tile, tx, ty))) << "pixel " << x << "," << y;
        }
}

// 2 and 20 divide 40 evenly. 3, 7, 16 and 39 do not, so the pixels taken are unevenly spaced and
// the rounding is put to the test.
INSTANTIATE_TEST_SUITE_P(Each, RenderScale, ::testing::Values(2, 3, 7, 16, 20, 39),
                         [](const auto &info) { return "scale_" + std::to_string(info.param); });

// The far zoom's picture is the editor's own far copy of each tile.
TEST_F(ToolTest, ScaleTwentyIsTheEditorsFarZoom)
{
    const cells_t cells = default_tile_cells();
    const std::string map = write_map("in.map", cells), tiles = TESSARN_DATA_DIR "/tile.dat";
    ASSERT_EQ(tool({"render", map, path("far.png"), "--tiles", tiles, "--scale", "20"}).code, 0);
    picture pic;
    ASSERT_TRUE(read_png(dir / "far.png", pic));
    const loaded_tiles loaded(tiles);
    ASSERT_NE(loaded.data, nullptr);
    constexpr int FAR = TILE / 2;
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) {
            // The far copy is a plain array of 20 by 20 pixels, row after row. Picture pixel (25,
            // 3) lies in cell (1, 0) and is entry 3 * 20 + 5 = 65.
            const uint16_t *far = far_tile_pixels(cells[at(x / FAR, y / FAR)]);
            ASSERT_EQ(pic.at(x, y), from_565(far[y % FAR * FAR + x % FAR])) << "pixel " << x << "," << y;
        }
}

TEST_F(ToolTest, TilesWithoutAnImageGetTheEditorsPlaceholder)
{
    const std::string tiles = make_tiles(), map = write_map("in.map", tile_cells());
    // No scale is given, so the default of 40 pixels a cell is needed for the positions checked
    // below.
    ASSERT_EQ(tool({"render", map, path("map.png"), "--tiles", tiles}).code, 0);
    start_library();
    const std::unique_ptr<DATAFILE, void (*)(DATAFILE *)> data(load_datafile(tiles.c_str()), unload_datafile);
    ASSERT_NE(data, nullptr);
    prepare_tile_images(data.get());
    BITMAP *placeholder = tile_image(MISSING_TILE);
    // Without a placeholder image there is nothing to compare with, and getpixel must not be given
    // a null bitmap.
    if (!placeholder)
        GTEST_SKIP() << "the editor draws no placeholder for missing tiles yet";
    picture pic;
    ASSERT_TRUE(read_png(path("map.png"), pic));
    // The missing tile is at cell (5, 7), so its image starts at pixel (200, 280).
    for (int y = 0; y < TILE; ++y)
        for (int x = 0; x < TILE; ++x)
            ASSERT_EQ(pic.at(5 * TILE + x, 7 * TILE + y), from_565(getpixel(placeholder, x, y)))
                << "placeholder pixel " << x << "," << y;
}

// A picture of at most 256 colours goes out with a palette, any other in
// RGB; either way every pixel is the one --fast (plain RGB) writes.
struct packing_case {
    const char *name;
    cells_t (*cells)();
    const char *scale;
    int colour_type;  // of the PNG's header: 3 a palette, 2 RGB
};
void PrintTo(const packing_case &c, std::ostream *out) { *out << c.name; }

cells_t every_cell_its_own_number()
{
    cells_t cells(CELLS);
    // The largest number is 9999 * 6 = 59994, which still fits in 16 bits, so nothing wraps and
    // the 10000 cells have 10000 different colours, far beyond a palette's 256.
    for (int i = 0; i < CELLS; ++i)
        cells[i] = uint16_t(i * 6);
    return cells;
}

constexpr size_t PNG_COLOUR_TYPE_OFFSET = 25;  // signature 8, chunk length and type 8, width, height, depth 9

class RenderPacking : public ToolTest, public ::testing::WithParamInterface<packing_case> {};

TEST_P(RenderPacking, PacksByPaletteWhereItCanAndChangesNoPixel)
{
    const packing_case &c = GetParam();
    const std::string tiles = make_tiles(), map = write_map("in.map", c.cells());
    ASSERT_EQ(tool({"render", map, path("small.png"), "--tiles", tiles, "--scale", c.scale}).code, 0);
    ASSERT_EQ(tool({"render", map, path("fast.png"), "--tiles", tiles, "--scale", c.scale, "--fast"}).code, 0);
    // The colour type is read straight from the file, because a decoded picture would no longer
    // tell a palette from RGB. at() throws if the file is too short to have one.
    EXPECT_EQ(read_file(dir / "small.png").at(PNG_COLOUR_TYPE_OFFSET), c.colour_type);
    EXPECT_EQ(read_file(dir / "fast.png").at(PNG_COLOUR_TYPE_OFFSET), PNG_COLOR_TYPE_RGB);
    picture small, fast;
    ASSERT_TRUE(read_png(dir / "small.png", small));
    ASSERT_TRUE(read_png(dir / "fast.png", fast));
    ASSERT_EQ(small.w, fast.w);
    ASSERT_EQ(small.h, fast.h);
    // The comparison with the plain RGB picture shows that choosing a palette changed the packing
    // and no colour.
    for (int y = 0; y < fast.h; ++y)
        for (int x = 0; x < fast.w; ++x)
            ASSERT_EQ(small.at(x, y), fast.at(x, y)) << "pixel " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Each, RenderPacking,
    ::testing::Values(packing_case{"tiles by palette", tile_cells, "40", PNG_COLOR_TYPE_PALETTE},
                      packing_case{"far zoom by palette", tile_cells, "20", PNG_COLOR_TYPE_PALETTE},
                      packing_case{"radar of 66 colours by palette", sample_cells, "1", PNG_COLOR_TYPE_PALETTE},
                      packing_case{"radar of 10000 colours in RGB", every_cell_its_own_number, "1", PNG_COLOR_TYPE_RGB}),
    row_name<packing_case>);

TEST_F(ToolTest, TilePicturesNeedADatafileAndTakeTheOneInTheCurrentDirectory)
{
    const std::string map = write_map("in.map", tile_cells());
    // This run must come before a tile.dat is made, as the folder has none yet and the tool has to
    // say so.
    const run_result none = tool({"render", map, path("a.png")}, dir);
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.output.find("give --tiles FILE (there is no ./tile.dat here)"), std::string::npos) << none.output;
    EXPECT_FALSE(fs::exists(dir / "a.png"));

    // The helper packs tiles.dat; the rename gives it the name that the tool looks for by itself.
    fs::rename(make_tiles(), dir / "tile.dat");
    const run_result found = tool({"render", map, path("a.png"), "--scale", "20"}, dir);
    EXPECT_EQ(found.code, 0) << found.output;
    picture pic;
    ASSERT_TRUE(read_png(dir / "a.png", pic));
    // At 20 pixels a cell, pixel (20, 0) is the first of cell (1, 0), whose tile is 1.
    EXPECT_EQ(pic.at(20, 0), TILE_COLOURS[1]);
}

// --- outputs replaced safely ---

// Starts tessarn-map in dir with its output going to log; every file it
// writes is limited to max_file_bytes, as `ulimit -f` limits it, which
// holds for root too.
pid_t start_tool(const std::vector<std::string> &args, const fs::path &dir, const fs::path &log,
                 rlim_t max_file_bytes = RLIM_INFINITY)
{
    std::vector<std::string> argv = {TESSARN_MAP_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char *> c_args;
    // The pointers lead into the strings of argv, which must not change from here until the exec.
    // The const_cast only suits execv's older signature, and the null added below ends the list.
    for (const std::string &a : argv)
        c_args.push_back(const_cast<char *>(a.c_str()));
    c_args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The log is opened before the change of folder, so its path is taken from the caller's
        // directory.
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const rlimit limit{max_file_bytes, max_file_bytes};
        // The limit is set last and is kept across the exec. A write beyond it raises SIGXFSZ,
        // which ends a process by default; only one that ignores or handles the signal gets the
        // error "File too large" and can report it.
        if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0 || chdir(dir.c_str()) != 0 ||
            setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(127);
        execv(c_args[0], c_args.data());
        // Reached only when execv fails. Here, as for a failed set-up, 127 keeps that apart from
        // the tool's own codes.
        _exit(127);
    }
    // The caller has to wait for this process, which exit_code_of does.
    return pid;
}

// A process ended by a signal has no exit code and gives -1, as a failed wait does, so a crash
// cannot pass for an ordinary failure with code 1.
int exit_code_of(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> hidden_files(const fs::path &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir))
        if (entry.path().filename().string()[0] == '.')
            names.push_back(entry.path().filename().string());
    return names;
}

struct output_case {
    const char *name;
    std::vector<std::string> args;  // run in the test's folder
    const char *target;             // the output that must never be torn
};
void PrintTo(const output_case &c, std::ostream *out) { *out << c.name; }

// Two rows run the same export to .tmj but watch different files, because that command writes both
// the map and its tileset picture.
const output_case OUTPUT_CASES[] = {
    {"map_import", {"import", "in.csv", "out.map"}, "out.map"},
    {"csv_export", {"export", "in.map", "out.csv"}, "out.csv"},
    {"tmj_export", {"export", "in.map", "out.tmj", "--tiles", "tiles.dat"}, "out.tmj"},
    {"png_render", {"render", "in.map", "out.png", "--tiles", "tiles.dat", "--scale", "20"}, "out.png"},
    {"tileset_png", {"export", "in.map", "out.tmj", "--tiles", "tiles.dat"}, "out.tiles.png"},
    {"tmx_export", {"export", "in.map", "out.tmx", "--tiles", "tiles.dat"}, "out.tmx"},
};

const std::string OLD_OUTPUT = "the user's last good copy, which must survive\n";

// Each output kind over a target that already holds OLD_OUTPUT; the new
// output, as an undisturbed run writes it, is the only other thing the
// target may ever hold.
class SafeOutput : public ToolTest, public ::testing::WithParamInterface<output_case> {
protected:
    std::string new_output;
    std::chrono::microseconds run_time{};

    void SetUp() override
    {
        // The base goes first, since the folder it prepares is used by the lines after it.
        ToolTest::SetUp();
        write_file(dir / "in.map", map_file_bytes(tile_cells()));
        write_file(dir / "in.csv", csv_of(tile_cells()));
        fs::rename(make_tiles(), dir / "tiles.dat");
        // One undisturbed run gives both the complete output to compare with and the time it
        // takes, from which the kills are spread.
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(exit_code_of(start_tool(GetParam().args, dir, dir / "tool.log")), 0) << read_file(dir / "tool.log");
        run_time = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        new_output = read_file(dir / GetParam().target);
        // Makes sure that the new output differs from the old, since the tests tell the two apart
        // by content.
        ASSERT_GT(new_output.size(), OLD_OUTPUT.size());
        // Must follow the reading of the new output, as it overwrites the same file.
        write_file(dir / GetParam().target, OLD_OUTPUT);
    }
    std::string target_now() const { return read_file(dir / GetParam().target); }
};

TEST_P(SafeOutput, FailingMidwayKeepsTheOldFileAndSaysWhy)
{
    // Half the size of the complete output cannot hold the target, so writing it has to fail
    // partway and not at the start.
    const pid_t pid = start_tool(GetParam().args, dir, dir / "tool.log", new_output.size() / 2);
    const int code = exit_code_of(pid);
    const std::string said = read_file(dir / "tool.log");
    EXPECT_EQ(code, 1) << said;
    // The message must name the target as the command line gave it, not the temporary file that
    // was being written.
    EXPECT_NE(said.find(std::string("cannot write ") + GetParam().target + ": File too large"), std::string::npos)
        << said;
    EXPECT_EQ(target_now(), OLD_OUTPUT);
    EXPECT_EQ(hidden_files(dir), std::vector<std::string>{}) << "a temporary file was left";
}

// Kills land anywhere from the start to past the end of an undisturbed run.
TEST_P(SafeOutput, KilledMidwayLeavesTheOldFileOrTheNewOneWhole)
{
    const int KILLS = 40;
    // Half as long again as the undisturbed run, so some kills may come after the finish. The 1
    // keeps the divisor below from being 0: a run of 8000 microseconds gives delays from 0 to
    // 12000.
    const long latest_kill_us = run_time.count() * 3 / 2 + 1;
    int kept_old = 0;
    // A fixed seed gives the same row of random numbers each time, though the run time they are
    // scaled by still varies.
    std::srand(1);
    for (int kill_no = 0; kill_no < KILLS; ++kill_no) {
        // Laid down again for each round, since the round before may have ended with the new
        // output in place.
        write_file(dir / GetParam().target, OLD_OUTPUT);
        const pid_t pid = start_tool(GetParam().args, dir, dir / "tool.log");
        usleep(useconds_t(std::rand() % latest_kill_us));
        // The tool may have finished by now, but until it is waited for its number cannot pass to
        // another process, so the signal reaches no stranger.
        kill(pid, SIGKILL);
        // The code is of no interest here. The wait makes sure the process is gone before its
        // output is read.
        exit_code_of(pid);
        const std::string now = target_now();
        ASSERT_TRUE(now == OLD_OUTPUT || now == new_output) << "after kill " << kill_no << ": " << now.size() << " bytes";
        kept_old += now == OLD_OUTPUT;
    }
    // The split depends on the machine's timing, so it is printed and not checked; a 0 on either
    // side tells that the kills reached just one of the two outcomes.
    std::cout << "kills that left the old file " << kept_old << ", the new one " << KILLS - kept_old << "\n";
}

INSTANTIATE_TEST_SUITE_P(Each, SafeOutput, ::testing::ValuesIn(OUTPUT_CASES), row_name<output_case>);

// --- the real peer ---

const std::vector<std::string> HEADLESS_QT = {"QT_QPA_PLATFORM=offscreen"};

class TiledExport : public ToolTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(TiledExport, ConvertsTheExportedMapAndItsOutputImportsToTheSameCells)
{
    if (access(TILED_BINARY, X_OK) != 0)
        GTEST_SKIP() << "Tiled is not installed (Debian package tiled); " << TILED_BINARY << " not found";
    // The parameter is both the format asked of Tiled and the file's ending, by which the import
    // then picks its reader.
    const std::string tmj = exported_tmj(sample_cells()), converted = path(std::string("tiled.") + GetParam());
    const run_result tiled =
        run_program({TILED_BINARY, "--export-map", GetParam(), tmj, converted}, dir / "tiled.log", dir, HEADLESS_QT);
    ASSERT_EQ(tiled.code, 0) << tiled.output;
    const run_result back = tool({"import", converted, path("back.map")});
    ASSERT_EQ(back.code, 0) << back.output;
    // The sample holds tile 65535, so this also shows that the largest GID gets through Tiled
    // unchanged.
    EXPECT_EQ(read_file(dir / "back.map"), read_file(path("in.map")));
}

INSTANTIATE_TEST_SUITE_P(Each, TiledExport, ::testing::Values("json", "csv"),
                         [](const auto &info) { return std::string(info.param); });

// Tiled's own renderer draws the exported map from its tileset: the picture
// must be ours, the placeholder included.
TEST_F(ToolTest, TiledRendersTheExportedMapAsTessarnMapDoes)
{
    if (access(TMX_RASTERIZER, X_OK) != 0)
        GTEST_SKIP() << "Tiled's tmxrasterizer is not installed (Debian package tiled); " << TMX_RASTERIZER
                     << " not found";
    // The helper leaves in.map and tiles.dat behind, and the render below draws from those same
    // two files. The map has one cell with a missing tile, which brings the placeholder into both
    // pictures.
    const std::string tmj = exported_tmj(tile_cells());
    ASSERT_EQ(tool({"render", path("in.map"), path("ours.png"), "--tiles", path("tiles.dat")}).code, 0);
    const run_result tiled = run_program({TMX_RASTERIZER, tmj, path("tiled.png")}, dir / "tiled.log", dir, HEADLESS_QT);
    ASSERT_EQ(tiled.code, 0) << tiled.output;
    EXPECT_TRUE(same_pictures(path("ours.png"), path("tiled.png")));
}

}  // namespace
