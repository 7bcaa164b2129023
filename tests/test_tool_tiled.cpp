// The Tiled extension, installed by tessarn-map tiled-extension --install
// into a home of the test's own, run by Tiled's command line: a level
// opened is the map tessarn-map export writes, a map saved is the level
// import writes (a plain one the map file, byte for byte), and what a level
// cannot hold, or a file that is no level, is Tiled's error with the
// reason, no file written. And the command itself, on each kind of home.
#include <zlib.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "map/level_file.h"
#include "map/map_record.h"
#include "tests/named_rows.h"
#include "tests/tool_harness.h"
#include "tests/tool_levels.h"

namespace {

// The literal joins the TESSARN_DATA_DIR macro at compile time, so that macro must expand to a
// string literal and not to a variable.
constexpr char DATA_TILES[] = TESSARN_DATA_DIR "/tile.dat";
// Used as a modulus by within_tiles and spread_level, so the tiles they make run from 0 to 51. It
// must not be more than the tiles an export makes, or Tiled shows placeholders where the rows mean
// real tiles.
constexpr int DATA_TILE_COUNT = 52;  // tiles of the default tile.dat, as tiles export lays them out
constexpr char EXTENSION[] = "tessarn-level.js";

// Gives a test a home folder with the extension already installed in it. The installer and Tiled
// run with the same variables from home_env, so the copy one writes is the copy the other finds.
// Without Tiled the tests are skipped.
class TiledExtension : public tool_folder_test {
protected:
    // Empty until SetUp sets it, so home_env and tiled give usable paths only after that.
    fs::path home;

    void SetUp() override
    {
        // The base class comes first, since home is built from its dir. A skip or a failed ASSERT
        // in SetUp makes GoogleTest leave out the test body, so no test runs without the extension
        // in place.
        tool_folder_test::SetUp();
        if (!tiled_installed())
            GTEST_SKIP() << "Tiled is not installed (Debian package tiled)";
        home = dir / "home";
        // Makes home itself on the way to home/run.
        fs::create_directories(home / "run");
        // The XDG rules ask for a runtime folder that its owner alone can enter. fs::permissions
        // replaces the mode by default, so this gives 0700 whatever the umask left.
        fs::permissions(home / "run", fs::perms::owner_all);
        // Goes through run_program and not tool, because the install has to see the test's HOME
        // and XDG_CONFIG_HOME.
        const run_result r = run_program({TESSARN_MAP_BINARY, "tiled-extension", "--install"}, dir / "install.log",
                                         dir, home_env());
        ASSERT_EQ(r.code, 0) << r.output;
    }

    // Adds to a copy of HEADLESS_QT, so the shared list stays as it is. XDG_CONFIG_HOME is named
    // beside HOME so that a value from the surrounding session does not lead Tiled to another
    // folder.
    std::vector<std::string> home_env() const
    {
        std::vector<std::string> env = HEADLESS_QT;
        env.insert(env.end(), {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
                               "XDG_RUNTIME_DIR=" + (home / "run").string()});
        return env;
    }

    // Puts the binary before the arguments and runs it in the test's folder. Tiled's messages come
    // back in the result's output, where the tests look for the extension's reasons.
    run_result tiled(const std::vector<std::string> &args)
    {
        std::vector<std::string> argv = {TILED_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        return run_program(argv, dir / "tiled.log", dir, home_env());
    }

    // The level import makes of a map file in the folder.
    level imported(const std::string &map)
    {
        // The new name keeps the old ending: tiled.tmx becomes tiled.tmx.map and ours.tmx becomes
        // ours.tmx.map, so two imports in one test do not overwrite one another. EXPECT is used
        // since ASSERT cannot stand in a function that returns a value.
        const run_result r = tool({"import", path(map), path(map + ".map")});
        EXPECT_EQ(r.code, 0) << r.output;
        return read_level(path(map + ".map"));
    }
};

// Every tile number t of a level made t % tiles, so the default tileset holds them all.
level within_tiles(level lv, int tiles)
{
    // Works on its own copy of the level. Empty cells are passed over, and the flip bits are put
    // back after the tile is reduced: with 52 tiles, a flipped tile 292 becomes a flipped tile 32,
    // as 292 is 5 * 52 + 32.
    for (tile_layer &layer : lv.layers)
        for (cell_t &c : layer.cells)
            if (!cell_empty(c))
                c = tile_cell(tile_of(c) % tiles) | (c & CELL_FLIPS);
    level_rebuilt(lv);
    return lv;
}

// A level of w x h whose every cell tells its place, with a flip where x + y is odd.
level spread_level(int w, int h, int layers)
{
    level lv = make_level(w, h, layers);
    // Layer 0 is filled whole; a higher layer l is filled where (x * 3 + y) % (l + 2) is 0. In
    // layer 1 that is the rows with y a multiple of 3, so a level 3 high has only its top row set
    // there. Cell (10, 1) of layer 0 gets 73 % 52 = tile 21, flipped because 11 is odd.
    for (int l = 0; l < layers; ++l)
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (l == 0 || (x * 3 + y) % (l + 2) == 0)
                    lv.layers[l].cells[cell_index(lv, x, y)] = tile_cell((x * 7 + y * 3 + l) % DATA_TILE_COUNT) |
                                                               ((x + y) % 2 ? FLIP_H : 0);
    level_rebuilt(lv);
    return lv;
}

// Objects whose ids skip some, in two layers, and a next id far past them.
level skipped_ids_level()
{
    level lv = make_level(5, 4, 2, tile_cell(1));
    lv.cell_w_px = lv.cell_h_px = 8;
    // The ids come as 10, 3 and then 4 in the second layer, neither in order nor without gaps. An
    // extension that sorted or renumbered the objects would give another level.
    level_object a = object_of(10, "ten", object_shape::point, 1, 2), b = object_of(3, "three", object_shape::ellipse, 4, 5);
    b.width = 6, b.height = 7;
    lv.object_layers = {{"first", false, 0, {a, b}}, {"second", true, 2, {object_of(4, "four", object_shape::point, 0, 0)}}};
    // The highest id in use is 10, so a next id worked out from the objects would be 11. Keeping
    // 50 shows that the number itself is carried over.
    lv.next_object_id = 50;
    level_rebuilt(lv);
    return lv;
}

// A plain level (its layer's name and hiding are no part of the map file) of tiles of either byte.
level plain_spread()
{
    level lv = make_level(100, 100);
    // Steps through the tile numbers with wrapping: cell 1 is tile 6553, cell 10 is 65530 and cell
    // 11 is 6547. The step is odd, so it shares no factor with 65536 and the 10000 cells hold
    // 10000 different tiles. Swapped or dropped bytes therefore show.
    for (size_t i = 0; i < lv.layers[0].cells.size(); ++i)
        lv.layers[0].cells[i] = tile_cell(int(i * 6553 % 65536));
    // If a name or a hidden flag kept the level from being written as a plain map file, the
    // comparison with encode_map_record in the save test would fail.
    lv.layers[0].name = "ground", lv.layers[0].hidden = true;
    level_rebuilt(lv);
    return lv;
}

// Names, a type and a value in several scripts, and a character past the 16-bit ones.
level named_level()
{
    level lv = make_level(3, 2, 2, tile_cell(4));
    // The text is spelled in UTF-8 bytes. A hex escape takes in every hex digit after it, so the
    // next character must not be one: the space before drake ends \x89. That name starts with a
    // character of four bytes, which a JavaScript string holds as two units, so encoding unit by
    // unit would give wrong bytes.
    lv.layers[0].name = "H\xc3\xb6hle \xe6\xb4\x9e\xe7\xaa\x9f", lv.layers[1].name = "\xf0\x9f\x90\x89 drake";
    level_object o = object_of(1, "\xd0\xb4\xd0\xb2\xd0\xb5\xd1\x80\xd1\x8c", object_shape::rectangle, 3, 4);
    o.type = "\xe2\x86\x92 exit";
    // The value ends in another four-byte character, so properties are tested for the same pairs
    // of units as layer names.
    o.properties = {{"na\xc3\xafve", "string", "\xc2\xbd \xf0\x9f\x98\x80"}};
    lv.object_layers = {{"\xce\xb1\xce\xb2\xce\xb3", false, 1, {o}}};
    lv.next_object_id = 2;
    level_rebuilt(lv);
    return lv;
}

// --- a level opened in Tiled ---

struct open_row {
    std::string name;
    // A function and not a level, so that the level is built when its test runs and not while the
    // table of rows is being made.
    std::function<level()> made;
    // The ending of the name decides what tiles export makes, a .tsx with its image or a .png
    // alone. An empty list leaves the level with no tileset beside it.
    std::vector<std::string> beside;  // the tileset files tiles export lays beside the level
    std::string says;                 // in Tiled's output, when not empty
};
NAMED_ROW_PRINTER(open_row)

std::vector<open_row> open_rows()
{
    // Rows built with within_tiles keep their tiles inside the exported set. The last two leave
    // rich_level as it is, once with no tileset and once with one too small, to bring out the two
    // placeholder messages; the cells must still keep their numbers.
    return {
        {"layers, flips and objects with tile.tsx", [] { return within_tiles(rich_level(), DATA_TILE_COUNT); },
         {"tile.tsx"}, ""},
        {"every object shape with tile.png", every_shape_level, {"tile.png"}, ""},
        {"a plain level with tile.tsx", [] { return within_tiles(plain_spread(), DATA_TILE_COUNT); }, {"tile.tsx"}, ""},
        {"4096 cells across in two layers, no objects but a next id", [] {
             // 4096 is the longest side a level may have; a refusal row further down tries 4097.
             // With no objects in the level there is nothing to work the next id out from, so 7
             // must come from the level's own field.
             level lv = spread_level(4096, 3, 2);
             lv.next_object_id = 7;
             return lv;
         }, {"tile.tsx"}, ""},
        {"object ids with gaps in two layers", skipped_ids_level, {"tile.png"}, ""},
        {"names in several scripts", named_level, {"tile.tsx"}, ""},
        {"no tileset beside it", rich_level, {},
         "in.map: no tile.tsx or tile.png beside it; its cells show placeholder tiles, a colour a tile number, and "
         "keep their numbers. tessarn-map tiles export tile.dat tile.tsx in the level's folder makes its tileset"},
        {"tiles past the tileset's", rich_level, {"tile.tsx"},
         // However many tiles the default set exports, the level's tile 292 lies past them.
         " tiles, and the level uses tile 292; its cells show placeholder tiles"},
    };
}

class OpenInTiled : public TiledExtension, public ::testing::WithParamInterface<open_row> {};

// One level goes to TMX along two ways, through Tiled with the extension and through tessarn-map
// export. Both results are then imported by the same command and compared as levels, so
// differences in how the two write their XML do not count.
TEST_P(OpenInTiled, IsTheMapExportWrites)
{
    const open_row &row = GetParam();
    write_level(path("in.map"), row.made());
    // The tilesets have to lie there before Tiled runs, since the extension looks for them beside
    // the level while it opens it.
    for (const std::string &file : row.beside)
        ASSERT_EQ(tool({"tiles", "export", DATA_TILES, path(file)}).code, 0);
    const run_result theirs = tiled({"--export-map", "tmx", path("in.map"), path("tiled.tmx")});
    ASSERT_EQ(theirs.code, 0) << theirs.output;
    // Tiled has already ended with code 0 here, so the text is a warning beside a finished export.
    // The comparison below still applies to these rows.
    if (!row.says.empty()) {
        EXPECT_NE(theirs.output.find(row.says), std::string::npos) << "lacks \"" << row.says << "\"\n" << theirs.output;
    }
    const run_result ours = tool({"export", path("in.map"), path("ours.tmx"), "--tiles", DATA_TILES});
    ASSERT_EQ(ours.code, 0) << ours.output;
    expect_same_level(imported("tiled.tmx"), imported("ours.tmx"));
}

// ValuesIn calls open_rows while GoogleTest registers the tests, before SetUp has run for any of
// them. Rows must therefore not touch the test's folder until their functions are called.
INSTANTIATE_TEST_SUITE_P(Each, OpenInTiled, ::testing::ValuesIn(open_rows()), row_name());

// --- a map saved by Tiled ---

// Properties of each type Tiled's script tells apart, as Tiled writes them.
const char PROPERTIES_TMX[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="2" height="1" tilewidth="16" tileheight="16" infinite="0" nextlayerid="3" nextobjectid="3">
 <tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="4" columns="2">
  <image source="set.png" width="32" height="32"/>
 </tileset>
 <layer id="1" name="ground" width="2" height="1">
  <data encoding="csv">4,3221225475</data>
 </layer>
 <objectgroup id="2" name="things">
  <object id="1" name="all" x="1.5" y="2">
   <properties>
    <property name="class" type="class" propertytype="Door"><properties><property name="open" type="bool" value="true"/><property name="w" type="float" value="0.25"/></properties></property>
    <property name="colour" type="color" value="#80ff0000"/>
    <property name="file" type="file" value="art/door.png"/>
    <property name="huge" type="float" value="4e+09"/>
    <property name="link" type="object" value="2"/>
    <property name="lost link" type="object" value="99"/>
    <property name="small" type="float" value="1e-07"/>
    <property name="third" type="float" value="0.3333333333333333"/>
   </properties>
  </object>
  <object id="2" name="target" x="0" y="0"/>
 </objectgroup>
</map>
)";

// One map for Tiled to save. lay_down gets the running fixture, so it can write into that test's
// folder and run the tool there.
struct save_row {
    std::string name;
    std::function<void(tool_folder_test &t)> lay_down;  // in.tmx and what it names
    // Left empty for the other rows, which skips the comparison with the bare map record.
    std::vector<uint16_t> plain;                        // a plain level's tiles, which the map file holds
};
NAMED_ROW_PRINTER(save_row)

void set_png(tool_folder_test &t)
{
    // One colour throughout, since these tests compare tile numbers and not pixels. A failed
    // ASSERT leaves this helper alone and not the test that called it.
    ASSERT_TRUE(write_png_rgba(t.path("set.png"), 160, 160, std::vector<uint8_t>(160 * 160 * 4, 200)));
}

// The map tessarn-map export writes of a level.
std::function<void(tool_folder_test &)> exported(std::function<level()> made)
{
    // The function made is captured by value, because the lambda is stored in a row and runs long
    // after exported has returned.
    return [made](tool_folder_test &t) {
        write_level(t.path("level.map"), made());
        ASSERT_EQ(t.tool({"export", t.path("level.map"), t.path("in.tmx"), "--tiles", DATA_TILES}).code, 0);
    };
}

// Takes layer 0 alone and drops the flip bits, which suits a plain level. encode_map_record is
// given just a pointer to this data, with no length, so the vector must hold a whole map: 100 x
// 100 tiles from plain_spread.
std::vector<uint16_t> plain_tiles(const level &lv)
{
    std::vector<uint16_t> tiles;
    for (cell_t c : lv.layers[0].cells)
        tiles.push_back(uint16_t(tile_of(c)));
    return tiles;
}

std::vector<save_row> save_rows()
{
    // Keeps the pointer and not a copy of the text, so it is meant for the constant TMX strings,
    // which last as long as the program.
    const auto tmx = [](const char *text) {
        return [text](tool_folder_test &t) { write_file(t.dir / "in.tmx", text), set_png(t); };
    };
    const auto example = [](const std::string &file) {
        return [file](tool_folder_test &t) {
            const std::string source = "/usr/share/doc/tiled/examples/" + file;
            // GTEST_SKIP returns from this lambda and not from the test, which therefore asks
            // IsSkipped after lay_down.
            if (!fs::exists(source))
                GTEST_SKIP() << source << " is not installed (Debian package tiled)";
            // The files in the example's folder come along so that tilesets and images the map
            // names by relative path are found from the copy. Subfolders are left out.
            for (const fs::directory_entry &e : fs::directory_iterator(fs::path(source).parent_path()))
                if (e.is_regular_file())
                    fs::copy(e.path(), t.dir / e.path().filename());
            fs::copy(source, t.dir / "in.tmx");
        };
    };
    // In the property row, cell value 3221225475 is tile id 3 plus 0x80000000 and 0x40000000, the
    // horizontal and vertical flips. Its link names object 2, which exists, and its lost link
    // names 99, which does not. The last row builds plain_spread twice, once to export and once
    // for the tiles expected.
    return {
        {"every flip and object shape, in a group", tmx(EVERY_SHAPE_TMX), {}},
        {"a property of each type", tmx(PROPERTIES_TMX), {}},
        {"a level's own export", exported([] { return within_tiles(rich_level(), DATA_TILE_COUNT); }), {}},
        {"names in several scripts", exported(named_level), {}},
        {"Tiled's island", example("rpg/island.tmx"), {}},
        {"Tiled's desert", example("desert.tmx"), {}},
        {"a plain level, hidden and named", exported(plain_spread), plain_tiles(plain_spread())},
    };
}

class SaveFromTiled : public TiledExtension, public ::testing::WithParamInterface<save_row> {};

// The same in.tmx is saved by Tiled through the extension and imported by tessarn-map, and the two
// level files must agree in their bytes, not just in meaning.
TEST_P(SaveFromTiled, IsTheLevelImportWrites)
{
    const save_row &row = GetParam();
    row.lay_down(*this);
    // lay_down may have skipped the test, and then there is no in.tmx to go on with.
    if (IsSkipped())
        return;
    const run_result theirs = tiled({"--export-map", "tessarn", path("in.tmx"), path("tiled.map")});
    ASSERT_EQ(theirs.code, 0) << theirs.output;
    const run_result ours = tool({"import", path("in.tmx"), path("ours.map")});
    ASSERT_EQ(ours.code, 0) << ours.output;
    const std::string bytes = read_file(dir / "tiled.map");
    // Compared inside EXPECT_TRUE so that a failure does not print two binary files. The level
    // comparison after it is there to tell what differs.
    EXPECT_TRUE(bytes == read_file(dir / "ours.map")) << "the files differ";
    expect_same_level(read_level(path("tiled.map")), read_level(path("ours.map")));
    // The two writers could agree on a longer form for a plain level. Encoding the expected tiles
    // directly pins the result to the bare map record.
    if (!row.plain.empty()) {
        const map_record record = encode_map_record(row.plain.data());
        EXPECT_TRUE(bytes == std::string(record.begin(), record.end())) << "not the map file's record";
    }
}

INSTANTIATE_TEST_SUITE_P(Each, SaveFromTiled, ::testing::ValuesIn(save_rows()), row_name());

// --- what a level cannot hold, and files that are no level ---

// A map of w x h cells in Tiled's XML, its layers and anything else given whole.
std::string tmx_of(int w, int h, const std::string &inside, const std::string &head = "orthogonal\" infinite=\"0")
{
    // head is set into the middle of an attribute: it closes orientation with its own quote and
    // leaves infinite open for the next piece to close. Tileset a has cell values 1 to 4 and b has
    // 5 to 8. What is given as inside follows them, so a further tileset there starts at 9 and
    // must stand before the layers.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"" + head + "\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" tilewidth=\"16\" tileheight=\"16\" nextlayerid=\"20\" nextobjectid=\"1\">\n"
           "<tileset firstgid=\"1\" name=\"a\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" columns=\"2\">"
           "<image source=\"set.png\" width=\"32\" height=\"32\"/></tileset>\n"
           "<tileset firstgid=\"5\" name=\"b\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" columns=\"2\">"
           "<image source=\"set.png\" width=\"32\" height=\"32\"/></tileset>\n" +
           inside + "</map>\n";
}

std::string layer_of(int w, int h, const std::string &gid, const std::string &name = "ground")
{
    // Gives each cell the same value, with a comma before all but the first: 2 x 2 cells of "1"
    // become 1,1,1,1.
    std::string data;
    for (int i = 0; i < w * h; ++i)
        data += (i ? "," : "") + gid;
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\"><data encoding=\"csv\">" + data + "</data></layer>\n";
}

// Empty cells packed as Tiled packs them, so a large map is a small file.
std::string empty_layer(int w, int h, const std::string &name)
{
    // Tiled's packed data holds four bytes a cell, and zero is an empty cell. For 4096 x 2049
    // cells that is 33570816 bytes before packing.
    const std::vector<Bytef> cells(size_t(w) * size_t(h) * 4, 0);
    // compressBound gives the largest size compress can need, so the buffer cannot be too small.
    std::vector<Bytef> packed(compressBound(uLong(cells.size())));
    // Goes in as the room in the buffer and comes out as the bytes written. The text below encodes
    // just that many and not the unused rest.
    uLongf size = uLongf(packed.size());
    EXPECT_EQ(compress(packed.data(), &size, cells.data(), uLong(cells.size())), Z_OK);
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\"><data encoding=\"base64\" compression=\"zlib\">" +
           base64(std::string(packed.begin(), packed.begin() + long(size))) + "</data></layer>\n";
}

std::string layers_of(int n)
{
    // Names count from 1, as the refusal for nine layers lists them: "layer 1", "layer 2" and so
    // on.
    std::string layers;
    for (int i = 0; i < n; ++i)
        layers += layer_of(2, 2, "1", "layer " + std::to_string(i + 1));
    return layers;
}

struct refusal_row {
    std::string name;
    std::string tmx;
    std::string says;
    bool file_there;  // a level of that name is there before, and stays as it was
};
NAMED_ROW_PRINTER(refusal_row)

std::vector<refusal_row> refusal_rows()
{
    // Its first cell value is 9, so its tile 70000 is 9 + 70000 = 70009 in a layer. It has an
    // image a tile, which lets ids be that high without a huge picture.
    const std::string collection = "<tileset firstgid=\"9\" name=\"many\" tilewidth=\"16\" tileheight=\"16\" "
                                   "tilecount=\"1\" columns=\"0\"><tile id=\"70000\"><image width=\"16\" height=\"16\" "
                                   "source=\"set.png\"/></tile></tileset>\n";
    // Values lie just past a limit where there is one: 9 layers for 8, 4097 cells for 4096, 65537
    // bytes for 65536. Two layers of 4096 x 2049 have sides within range, so it is their 16785408
    // cells together that are too many. Value 6 is tile 1 of tileset b, and 268435457 is value 1
    // with the bit 0x10000000 for the hexagonal turn.
    return {
        {"isometric", tmx_of(2, 2, layer_of(2, 2, "1"), "isometric\" infinite=\"0"),
         "the map is \"isometric\"; the editor shows square cells side by side", true},
        {"infinite", tmx_of(2, 2, "<layer name=\"g\" width=\"2\" height=\"2\"><data encoding=\"csv\"><chunk x=\"0\" "
                                  "y=\"0\" width=\"2\" height=\"2\">1,1,1,1</chunk></data></layer>\n",
                            "orthogonal\" infinite=\"1"),
         "the map is infinite, and a level has a size", false},
        {"two tilesets", tmx_of(2, 1, layer_of(2, 1, "1") + layer_of(2, 1, "6", "top")),
         "the map's cells and tile objects use 2 tilesets, \"a\" and \"b\"; a level's tile numbers come from one", true},
        {"nine tile layers", tmx_of(2, 2, layers_of(9)),
         "the map has 9 tile layers; a level holds at most 8: \"layer 1\", \"layer 2\"", true},
        {"no tile layer", tmx_of(2, 2, "<objectgroup name=\"o\"/>\n"), "the map has no tile layer", false},
        {"4097 cells across", tmx_of(4097, 1, layer_of(4097, 1, "1")),
         "the map is 4097 x 1 cells in 1 tile layer, more than a level holds: a level is 1 to 4096 cells a side", true},
        {"more cells than a level holds", tmx_of(4096, 2049, empty_layer(4096, 2049, "ground") + empty_layer(4096, 2049, "top")),
         "the map is 4096 x 2049 cells in 2 tile layers, more than a level holds", false},
        {"tile 70000", tmx_of(1, 1, collection + layer_of(1, 1, "70009")),
         "layer \"ground\" cell (0, 0) is tile 70000, past the 65535 a cell holds", true},
        {"a value longer than a level holds",
         tmx_of(1, 1, layer_of(1, 1, "1") + "<objectgroup name=\"o\"><object id=\"1\" x=\"0\" y=\"0\"><properties>"
                      "<property name=\"long\" value=\"" + std::string(65537, 'a') + "\"/></properties></object></objectgroup>\n"),
         "a name, type or value is longer than 65536 bytes", true},
        {"Tiled's hexagonal turn", tmx_of(1, 1, layer_of(1, 1, "268435457")),
         "layer \"ground\" cell (0, 0) is turned by Tiled's hexagonal 120-degree rotation", false},
    };
}

class RefusedByTiled : public TiledExtension, public ::testing::WithParamInterface<refusal_row> {};

// Both outcomes on disk are tested: an older file must keep its text, and a name not in use must
// stay so. Opening out.map for writing before the checks are done would break one or the other.
TEST_P(RefusedByTiled, WithTheReasonAndNoFile)
{
    const refusal_row &row = GetParam();
    write_file(dir / "in.tmx", row.tmx);
    set_png(*this);
    const std::string before = "an older level";
    if (row.file_there)
        write_file(dir / "out.map", before);
    const run_result r = tiled({"--export-map", "tessarn", path("in.tmx"), path("out.map")});
    EXPECT_EQ(r.code, 1) << r.output;
    // The first text is Tiled's own report of a failed export; the second is the extension's
    // reason, which must reach the same output.
    EXPECT_NE(r.output.find("Failed to export map"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("out.map is not written: " + row.says), std::string::npos)
        << "lacks \"" << row.says << "\"\n" << r.output;
    if (row.file_there)
        EXPECT_EQ(read_file(dir / "out.map"), before);
    else
        EXPECT_FALSE(fs::exists(dir / "out.map"));
}

INSTANTIATE_TEST_SUITE_P(Each, RefusedByTiled, ::testing::ValuesIn(refusal_rows()), row_name());

struct broken_row {
    std::string name;
    // Called when the test runs, so a row can encode a level and then damage its bytes.
    std::function<std::string()> bytes;
    std::string says;
};
NAMED_ROW_PRINTER(broken_row)

std::string level_bytes(const level &lv)
{
    const std::vector<uint8_t> bytes = encode_level_file(lv);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<broken_row> broken_rows()
{
    return {
        {"a damaged level record", [] {
             // XOR with a value other than 0 changes the byte whatever it held. The file keeps its
             // length, so the row tests the checksum and not the check for a file cut short.
             std::string bytes = level_bytes(rich_level());
             bytes[bytes.size() - 3] ^= 0x55;
             return bytes;
         }, "its checksum does not match: the file is damaged"},
        {"a level record cut short", [] { return level_bytes(rich_level()).substr(0, 90); }, "it is cut short"},
        {"a file shorter than a map file", [] { return std::string("TESSARN"); }, "it is shorter than a map file"},
        {"a map file of another version", [] {
             std::string bytes = level_bytes(plain_start_level());
             bytes[9] ^= 0x10;
             return bytes;
         }, "its version is not one this editor reads"},
    };
}

class BrokenInTiled : public TiledExtension, public ::testing::WithParamInterface<broken_row> {};

// The file goes in under a .map name, so Tiled hands it to the extension. The reason must come out
// after the fixed opening words, and no TMX may be left.
TEST_P(BrokenInTiled, IsTiledsErrorWithTheReason)
{
    write_file(dir / "in.map", GetParam().bytes());
    const run_result r = tiled({"--export-map", "tmx", path("in.map"), path("out.tmx")});
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("in.map does not load as a level: " + GetParam().says), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "out.tmx"));
}

INSTANTIATE_TEST_SUITE_P(Each, BrokenInTiled, ::testing::ValuesIn(broken_rows()), row_name());

// --- tessarn-map tiled-extension ---

struct install_row {
    std::string name;
    std::vector<std::string> env;  // HOME and XDG_CONFIG_HOME, of the test's folder DIR
    // The word SAME stands for the program's own extension, which the test reads and lays there
    // itself.
    std::string old;               // what the folder's tessarn-level.js holds before, if anything
    std::string place;             // where the extension lands, in DIR; "" when it is refused
    std::string says;
};
NAMED_ROW_PRINTER(install_row)

std::vector<install_row> install_rows()
{
    const std::string made = "from its next start Tiled opens and saves levels (.map, the format \"TESSARN-16BIT level\")";
    // By the XDG rules an empty XDG_CONFIG_HOME counts as unset and a relative one is ignored, so
    // both rows land in .config under HOME. An older copy is replaced, and the program's own copy
    // is reported as there already.
    return {
        {"the XDG config home", {"HOME=DIR/home", "XDG_CONFIG_HOME=DIR/config"}, "", "config/tiled/extensions",
         "installed DIR/config/tiled/extensions/tessarn-level.js: " + made},
        {"HOME without XDG_CONFIG_HOME", {"HOME=DIR/home", "XDG_CONFIG_HOME="}, "", "home/.config/tiled/extensions",
         "installed DIR/home/.config/tiled/extensions/tessarn-level.js"},
        {"a relative XDG_CONFIG_HOME", {"HOME=DIR/home", "XDG_CONFIG_HOME=config"}, "", "home/.config/tiled/extensions",
         "installed DIR/home/.config/tiled/extensions/tessarn-level.js"},
        {"an older copy", {"HOME=DIR/home", "XDG_CONFIG_HOME=DIR/config"}, "// an older extension",
         "config/tiled/extensions", "replaced DIR/config/tiled/extensions/tessarn-level.js: " + made},
        {"this copy already", {"HOME=DIR/home", "XDG_CONFIG_HOME=DIR/config"}, "SAME", "config/tiled/extensions",
         "DIR/config/tiled/extensions/tessarn-level.js is this program's extension already"},
        {"no home", {"HOME=", "XDG_CONFIG_HOME="}, "", "",
         "tiled-extension: neither XDG_CONFIG_HOME nor HOME names a folder from /"},
    };
}

// Fills in the test's folder, which is not known when the rows are made: DIR/home becomes that
// folder's path followed by /home. Text without DIR comes back as it was.
std::string with_dir(std::string text, const fs::path &dir)
{
    for (size_t at; (at = text.find("DIR")) != std::string::npos;)
        text.replace(at, 3, dir.string());
    return text;
}

// Built on tool_folder_test and not on TiledExtension: the command needs no Tiled, and the homes
// must not have the extension in them beforehand.
class InstallExtension : public tool_folder_test, public ::testing::WithParamInterface<install_row> {};

TEST_P(InstallExtension, CopiesItWhereTiledLooks)
{
    const install_row &row = GetParam();
    // Without --install the command prints where the program's own copy lies, on its first line.
    // That path is the source for the SAME row and for the last comparison.
    const run_result found = tool({"tiled-extension"});
    ASSERT_EQ(found.code, 0) << found.output;
    const std::string source = found.output.substr(0, found.output.find('\n'));
    EXPECT_EQ(source, TESSARN_DATA_DIR "/tiled/tessarn-level.js");
    // A refused row has no place and no old file either, so the folder nowhere is named but not
    // made.
    const fs::path folder = row.place.empty() ? dir / "nowhere" : dir / row.place;
    if (!row.old.empty()) {
        fs::create_directories(folder);
        write_file(folder / EXTENSION, row.old == "SAME" ? read_file(source) : row.old);
    }
    std::vector<std::string> env;
    for (const std::string &e : row.env)
        env.push_back(with_dir(e, dir));
    // Run with the row's own variables, so the choice of folder rests on HOME and XDG_CONFIG_HOME
    // as the row gives them.
    const run_result r = run_program({TESSARN_MAP_BINARY, "tiled-extension", "--install"}, dir / "install.log", dir, env);
    EXPECT_EQ(r.code, row.place.empty() ? 1 : 0) << r.output;
    EXPECT_NE(r.output.find(with_dir(row.says, dir)), std::string::npos) << r.output;
    if (!row.place.empty()) {
        EXPECT_TRUE(read_file(folder / EXTENSION) == read_file(source)) << "not the program's extension";
    }
}

INSTANTIATE_TEST_SUITE_P(Each, InstallExtension, ::testing::ValuesIn(install_rows()), row_name());

}  // namespace
