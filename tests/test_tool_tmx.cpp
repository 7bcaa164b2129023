// tessarn-map and Tiled's own format, and maps as they come from the wild:
// every layer encoding, any size, infinite chunks, empty and flipped cells,
// several layers and tilesets, other orientations, hostile XML and data.
// The inputs are made here byte by byte, packed with zlib and zstd
// themselves, so the importer is checked against the libraries, not itself.
#include <unistd.h>
#include <zlib.h>
#include <zstd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/map_fixtures.h"
#include "tests/named_rows.h"
#include "tests/tool_harness.h"
#include "tests/level_access.h"
#include "map/level_file.h"

namespace {

// Side of the editor's fixed map. placed() clips against it while filling MAP_CELLS cells through
// the two-argument cell_index(), so the three have to agree. A map of SIDE x SIDE needs 10000 GIDs
// of 4 bytes, the 40000 bytes that the zlib and zstd refusals below quote.
constexpr int SIDE = 100;

using gids_t = std::vector<uint32_t>;  // row by row from the top-left, as Tiled lists them
using cells_t = std::vector<uint16_t>;  // the editor's order, cell (x, y) at cell_index(x, y)

// A source map of w x h whose cell (x, y) holds a tile telling x and y apart.
uint16_t source_tile(int x, int y) { return uint16_t((x * 7 + y * 1000) % 65536); }

// Tile n of a tileset is GID firstgid + n, because GID 0 is kept for an empty cell. Cell (3, 2)
// holds tile 3 * 7 + 2 * 1000 = 2021, so it is GID 2022 here, or 2122 with firstgid 101. Adding in
// 32 bits lets tile 65535 become 65536 without wrapping.
gids_t source_gids(int w, int h, uint32_t firstgid = 1)
{
    gids_t gids;
    // With y in the outer loop, cell (x, y) lands at index y * w + x. tmx_with() and
    // two_tilesets() change cells by that index.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            gids.push_back(source_tile(x, y) + firstgid);
    return gids;
}

// The editor's cells with the w x h source map placed with its cell (cx, cy) at (ax, ay).
cells_t placed(int w, int h, int ax = 0, int ay = 0, int fill = 0, int cx = 0, int cy = 0)
{
    // Starting from fill means the cells the source doesn't reach already hold what --fill, or its
    // default of tile 0, should leave there.
    cells_t cells(MAP_CELLS, uint16_t(fill));
    // x and y walk the source from the crop corner, and x - cx + ax is the target column, so both
    // the end of the source and the edge of the target stop the loop. A 101 x 100 source cropped
    // at 1,0 reads columns 1 to 100 into 0 to 99; 40 x 30 cells put at 60,70 end exactly at 99,99.
    for (int y = cy; y < h && y - cy + ay < SIDE; ++y)
        for (int x = cx; x < w && x - cx + ax < SIDE; ++x)
            cells[cell_index(x - cx + ax, y - cy + ay)] = source_tile(x, y);
    return cells;
}

// Gives the record as a std::string so that it can be written with write_file() and compared
// directly with what read_file() returns.
std::string map_bytes(const cells_t &cells)
{
    const std::vector<uint8_t> rec = record_bytes(cells);
    return std::string(rec.begin(), rec.end());
}

// --- the data as Tiled writes it ---

std::string gid_bytes(const gids_t &gids)
{
    // Tiled stores a GID as 32 bits with the low byte first. Shifting the bytes out one at a time
    // gives that order on a machine of either endianness: 0x80000008 becomes 08 00 00 80.
    std::string bytes;
    for (uint32_t gid : gids)
        for (int i = 0; i < 4; ++i)
            bytes += char(gid >> (8 * i));
    return bytes;
}

// zlib's deflate with the zlib header, or with the gzip one.
std::string deflated(const std::string &bytes, bool gzip)
{
    // The zeroed struct leaves zalloc, zfree and opaque null, which tells zlib to use its own
    // allocator; deflateInit2 reads them, so they have to be set before it.
    z_stream z{};
    // Window bits of 15 ask for the largest window with a zlib header, and adding 16 asks for a
    // gzip header and trailer instead. The deflate stream between them is made the same way.
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15 + (gzip ? 16 : 0), 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The bound depends on the stream's settings, so it is asked for after deflateInit2. A buffer
    // of that size lets one deflate call with Z_FINISH take all the input, which is why
    // Z_STREAM_END is expected below without a loop.
    std::string out(deflateBound(&z, uLong(bytes.size())), '\0');
    // next_in is a pointer to non-const unless zlib is built with ZLIB_CONST. deflate doesn't
    // write to its input, so casting the const away leaves bytes as they were.
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(&out[0]);
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer from its worst-case size to what deflate wrote; the zeros left over would
    // otherwise follow the stream into the base64 text.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string zstd_packed(const std::string &bytes)
{
    // Sized for the worst case, so that a single ZSTD_compress call has room even for bytes that
    // don't shrink.
    std::string out(ZSTD_compressBound(bytes.size()), '\0');
    // ZSTD_compress runs with the full buffer size as its capacity and returns the length of the
    // frame, and only then does resize cut the buffer to it.
    out.resize(ZSTD_compress(&out[0], out.size(), bytes.data(), bytes.size(), 3));
    return out;
}

// The bytes of the GIDs packed as the compression names.
std::string packed(const std::string &compression, const std::string &bytes)
{
    // Any name but these three falls through and returns the bytes as they are. Plain base64
    // depends on this, since its callers pass an empty compression.
    if (compression == "zlib" || compression == "gzip")
        return deflated(bytes, compression == "gzip");
    return compression == "zstd" ? zstd_packed(bytes) : bytes;
}

std::string csv_gids(const gids_t &gids, int w)
{
    // The comma comes before the line break and the last GID has none, as in Tiled's own layers.
    // GIDs 1 to 4 at w = 2 give a line break, then "1,2,", then "3,4". An empty list gives just
    // the first line break.
    std::string text = "\n";
    for (size_t i = 0; i < gids.size(); ++i)
        text += std::to_string(gids[i]) + (i + 1 < gids.size() ? "," : "") + ((i + 1) % w ? "" : "\n");
    return text;
}

// <data> of a .tmx in the encoding named: xml (<tile> elements), csv,
// base64, or base64 packed with zlib, gzip or zstd.
std::string tmx_data(const std::string &encoding, const gids_t &gids, int w, const std::string &inner = "")
{
    // An empty cell is a <tile/> without a gid attribute, so this form also checks that a missing
    // gid is read as GID 0.
    if (encoding == "xml") {
        std::string tiles;
        for (uint32_t gid : gids)
            tiles += gid ? "<tile gid=\"" + std::to_string(gid) + "\"/>" : "<tile/>";
        return "<data>" + tiles + inner + "</data>";
    }
    if (encoding == "csv")
        return "<data encoding=\"csv\">" + csv_gids(gids, w) + inner + "</data>";
    // Whatever is neither xml nor csv is base64, and the name doubles as the compression. Plain
    // "base64" maps to an empty one, for which the attribute is left out altogether and packed()
    // hands the bytes through.
    const std::string compression = encoding == "base64" ? "" : encoding;
    return "<data encoding=\"base64\"" + (compression.empty() ? "" : " compression=\"" + compression + "\"") + ">" +
           base64(packed(compression, gid_bytes(gids))) + inner + "</data>";
}

// The name goes in unescaped. The hostile maps need this to put an entity reference such as &lol9;
// into the attribute, so a name with a quote or an ampersand must be escaped by the caller. The id
// is 1 for all layers, even where a map has two, so layers are told apart by name.
std::string tmx_layer(const std::string &name, int w, int h, const std::string &data)
{
    return "<layer id=\"1\" name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\">" + data + "</layer>";
}

// firstgid 1 makes GID n + 1 stand for tile n, which is the default source_gids() assumes. No
// image is named, as import takes just the numbers.
const char ONE_TILESET[] = "<tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"40\" tileheight=\"40\"/>";

// Kept apart from tmx_body() because a DOCTYPE has to stand between the XML declaration and the
// root element; the entity tests write their own start and add the body after it.
const char XML_HEADER[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// A <map> element; attributes may give another orientation or infinite="1".
std::string tmx_body(int w, int h, const std::string &inside, const std::string &attributes = "")
{
    // The default is left out when the caller names an orientation. Two attributes of the same
    // name would make the document ill-formed, and the isometric and staggered maps would be
    // refused as bad XML, not for their orientation.
    const std::string orientation =
        attributes.find("orientation") == std::string::npos ? " orientation=\"orthogonal\"" : "";
    return "<map version=\"1.8\"" + orientation + " width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" tilewidth=\"40\" tileheight=\"40\"" + attributes + ">" + inside + "</map>\n";
}

std::string tmx_map(int w, int h, const std::string &inside, const std::string &attributes = "")
{
    return XML_HEADER + tmx_body(w, h, inside, attributes);
}

// A whole .tmx of one layer "map" holding gids.
std::string tmx_of(const gids_t &gids, int w, int h, const std::string &encoding = "csv")
{
    return tmx_map(w, h, ONE_TILESET + tmx_layer("map", w, h, tmx_data(encoding, gids, w)));
}

// A .tmj of one layer "map": csv is a JSON array of GIDs, the rest base64.
std::string tmj_of(const gids_t &gids, int w, int h, const std::string &encoding = "csv")
{
    std::string data;
    // data becomes the whole value of the "data" key. Here that is an array, with a comma put
    // before each GID except the first.
    if (encoding == "csv") {
        for (uint32_t gid : gids)
            data += (data.empty() ? "" : ",") + std::to_string(gid);
        data = "[" + data + "]";
    } else {
        // The base64 value closes its own string and goes on with the sibling keys "encoding" and
        // "compression", so the text spliced in below holds three members of the layer. Plain
        // base64 writes the compression as an empty string where the .tmx leaves the attribute
        // out.
        const std::string compression = encoding == "base64" ? "" : encoding;
        data = "\"" + base64(packed(compression, gid_bytes(gids))) +
               "\", \"encoding\": \"base64\", \"compression\": \"" + compression + "\"";
    }
    return "{\"width\": " + std::to_string(w) + ", \"height\": " + std::to_string(h) +
           ", \"orientation\": \"orthogonal\", \"tilesets\": [{\"firstgid\": 1, \"name\": \"tiles\"}], "
           "\"layers\": [{\"type\": \"tilelayer\", \"name\": \"map\", \"data\": " +
           data + "}]}";
}

// Tiled's CSV export: tile numbers, -1 for an empty cell, flags as a signed number.
std::string csv_of(const gids_t &gids, int w)
{
    // Tiled's export counts tiles from 0, so GID 8 is written as 7 and the empty GID 0 as -1.
    // Unlike csv_gids(), a row ends in a line break with no comma before it.
    std::string text;
    for (size_t i = 0; i < gids.size(); ++i)
        text += std::to_string(int32_t(gids[i]) - 1) + ((i + 1) % w ? "," : "\n");
    return text;
}

// Shared by the tests below, which run the real tool on files in the test's own folder. import()
// writes to out.map there, so a second import in the same test replaces the first one's result.
class TmxTool : public tool_folder_test {
protected:
    // Imports the file laid down with text and returns the run.
    run_result import(const std::string &name, const std::string &text, std::vector<std::string> args = {})
    {
        write_file(dir / name, text);
        // The command and its two paths go in front of the options. args is a copy, so the options
        // held in a parameter row stay unchanged.
        args.insert(args.begin(), {"import", path(name), path("out.map")});
        return tool(args);
    }
};

// --- every encoding ---

struct encoding_row {
    std::string name;
    std::string file;      // its ending picks the reader
    // Empty for the .csv row, since csv_of() has one form.
    std::string encoding;  // as tmx_data and tmj_of name it
};
NAMED_ROW_PRINTER(encoding_row)

class EveryEncoding : public TmxTool, public ::testing::WithParamInterface<encoding_row> {};

// The cells are the same in all rows and the expected bytes come from placed(), not from another
// import, so a reader that errs the same way in several encodings still fails.
TEST_P(EveryEncoding, ImportsTheSameMapToTheSameBytes)
{
    const encoding_row &row = GetParam();
    const gids_t gids = source_gids(SIDE, SIDE);
    // The file name picks the maker as well as the tool's reader, so a new row has to use one of
    // these names: any other would be given the CSV text.
    const std::string text = row.file == "a.tmx"   ? tmx_of(gids, SIDE, SIDE, row.encoding)
                             : row.file == "a.tmj" ? tmj_of(gids, SIDE, SIDE, row.encoding)
                                                   : csv_of(gids, SIDE);
    const run_result r = import(row.file, text);
    // Stops here on failure, as there would be no out.map worth comparing.
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(read_file(dir / "out.map"), map_bytes(placed(SIDE, SIDE)));
    EXPECT_EQ(r.output, "") << "a whole 100 x 100 map needs no word";
}

INSTANTIATE_TEST_SUITE_P(Each, EveryEncoding,
                         ::testing::Values(encoding_row{"tmx tile elements", "a.tmx", "xml"},
                                           encoding_row{"tmx csv", "a.tmx", "csv"},
                                           encoding_row{"tmx base64", "a.tmx", "base64"},
                                           encoding_row{"tmx zlib", "a.tmx", "zlib"},
                                           encoding_row{"tmx gzip", "a.tmx", "gzip"},
                                           encoding_row{"tmx zstd", "a.tmx", "zstd"},
                                           encoding_row{"tmj array", "a.tmj", "csv"},
                                           encoding_row{"tmj zlib", "a.tmj", "zlib"},
                                           encoding_row{"tmj gzip", "a.tmj", "gzip"},
                                           encoding_row{"tmj zstd", "a.tmj", "zstd"},
                                           encoding_row{"Tiled's csv export", "a.csv", ""}),
                         row_name());

// Our own .tmx in every encoding comes back to the map it was made from.
class ExportEncoding : public TmxTool, public ::testing::WithParamInterface<const char *> {};

// Goes out and back through the tool with no import options, so size, layer and tile numbers all
// have to be recovered from the .tmx itself. EveryEncoding covers the reader against zlib and
// zstd; this covers the writer, which must agree with that reader.
TEST_P(ExportEncoding, ComesBackToTheSameBytes)
{
    const std::string original = map_bytes(spread_cells());
    write_file(dir / "in.map", original);
    const run_result out = tool({"export", path("in.map"), path("out.tmx"), "--tiles", TESSARN_DATA_DIR "/tile.dat",
                                 "--encoding", GetParam()});
    ASSERT_EQ(out.code, 0) << out.output;
    // The tileset picture is written beside the map, under a name made from the map's: out.tmx
    // gives out.tiles.png.
    EXPECT_TRUE(fs::exists(dir / "out.tiles.png"));
    const run_result back = tool({"import", path("out.tmx"), path("back.map")});
    ASSERT_EQ(back.code, 0) << back.output;
    EXPECT_EQ(read_file(dir / "back.map"), original);
}

INSTANTIATE_TEST_SUITE_P(Each, ExportEncoding, ::testing::Values("csv", "base64", "zlib", "gzip", "zstd"),
                         [](const auto &info) { return std::string(info.param); });

// --- maps of other sizes, and the rules every reader shares ---

struct wild_row {
    std::string name;
    std::string file;
    // A function, so that the text is built when its test runs and not while the rows are being
    // registered.
    std::function<std::string()> text;
    std::vector<std::string> args;
    // The exit code: 0 for a map written, 1 for a map or placement refused, 2 for options that are
    // malformed or given without the --size they need.
    int code;
    // Looked for as a substring, so an empty one matches any output and leaves the row to check
    // its exit code and the file.
    std::string says;                  // in the output
    // Rows that are refused leave this empty. It must be set wherever code is 0, because calling
    // an empty std::function throws.
    std::function<level()> made = {};  // the level written, when it is accepted
};
NAMED_ROW_PRINTER(wild_row)

std::function<std::string()> tmx_sized(int w, int h) { return [=] { return tmx_of(source_gids(w, h), w, h); }; }

// The source map with some cells changed, as a .tmx of one layer in csv.
std::function<std::string()> tmx_with(int w, int h, std::vector<std::pair<int, uint32_t>> changes)
{
    // Captured by copy, since the function is called long after tmx_with() has returned.
    return [=] {
        gids_t gids = source_gids(w, h);
        // i counts row by row and gid is the raw value, with firstgid and any flags in it. In a
        // map 10 wide, index 23 is cell (3, 2), and GID 8 is tile 7.
        for (const auto &[i, gid] : changes)
            gids[i] = gid;
        return tmx_of(gids, w, h);
    };
}

// Two layers: "ground" of the source map, "top" of tile 5 throughout.
std::string two_layers(const std::string &first, const std::string &second, bool grouped = false)
{
    // GID 6 is tile 5 under firstgid 1, and 100 of them fill the 10 x 10 layer.
    const std::string top = tmx_layer(second, 10, 10, tmx_data("csv", gids_t(100, 6), 10));
    // Grouping puts the second layer one level deeper in the XML, so --layer has to look inside
    // <group> to find it.
    return tmx_map(10, 10, ONE_TILESET + tmx_layer(first, 10, 10, tmx_data("csv", source_gids(10, 10), 10)) +
                               (grouped ? "<group name=\"g\">" + top + "</group>" : top));
}

// The 10 x 10 source map with a second tileset from GID 101.
std::string two_tilesets(uint32_t first_gid_used, uint32_t second_gid_used)
{
    // All cells start in the second tileset, where GID 101 is tile 0. The calls then set the first
    // two: 101 and 108 are tiles 0 and 7, just what the source map has there, while 5 and 102 put
    // one cell in each tileset and have to be refused.
    gids_t gids = source_gids(10, 10, 101);
    gids[0] = first_gid_used, gids[1] = second_gid_used;
    // second.tsx is named but not written by any test here, so the accepted map also shows that
    // import does without the tileset's file.
    return tmx_map(10, 10, std::string("<tileset firstgid=\"1\" name=\"first\"/>") +
                               "<tileset firstgid=\"101\" source=\"second.tsx\"/>" +
                               tmx_layer("map", 10, 10, tmx_data("csv", gids, 10)));
}

// The plain level of the editor's own size holding cells.
level plain_of(const cells_t &cells)
{
    // WildMap's 100 x 100 row imports the same text as the "tmx csv" row of EveryEncoding, so the
    // level made here must encode to the very bytes map_bytes() gives for those cells.
    level lv = plain_start_level();
    // Copies index for index, which relies on the plain level keeping its cells in the order of
    // the two-argument cell_index().
    for (int i = 0; i < MAP_CELLS; ++i)
        lv.layers[0].cells[i] = tile_cell(cells[i]);
    // The cells were written directly, so the level is told before it is encoded. The other makers
    // below do the same after changing cells.
    level_rebuilt(lv);
    return lv;
}

// The w x h source map as a level of its own size, one layer of that name.
level source_level(int w, int h, const std::string &name = "map")
{
    level lv = make_level(w, h);
    lv.layers[0].name = name;
    // cell_index() with the level uses that level's own size, which a map of 101 x 100 or 40 x 30
    // needs; the form without it fits the editor's fixed map. The order of the loops doesn't
    // matter, as each cell is placed by its coordinates.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            lv.layers[0].cells[cell_index(lv, x, y)] = tile_cell(source_tile(x, y));
    level_rebuilt(lv);
    return lv;
}

// Takes the level by value and returns it, so calls can be nested to change several cells and the
// level passed in stays as it was.
level with_cell(level lv, int layer, int x, int y, cell_t cell)
{
    lv.layers[layer].cells[cell_index(lv, x, y)] = cell;
    level_rebuilt(lv);
    return lv;
}

// A level of w x h of one layer "map" from cells listed row by row.
level level_of(int w, int h, const std::vector<cell_t> &rows)
{
    level lv = make_level(w, h);
    // Turns a row-by-row index into coordinates: with w = 2, index 2 is cell (0, 1). rows must
    // hold at least w * h cells.
    for (int i = 0; i < w * h; ++i)
        lv.layers[0].cells[cell_index(lv, i % w, i / w)] = rows[i];
    level_rebuilt(lv);
    return lv;
}

std::string level_bytes(const level &lv)
{
    const std::vector<uint8_t> bytes = encode_level_file(lv);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<wild_row> wild_rows()
{
    // The top three bits of a GID are Tiled's flags: 0x80000000 flips across, 0x40000000 down and
    // 0x20000000 along the diagonal. So 0xa0000008 is GID 8, tile 7, turned by a quarter, and
    // 0x20000009 is tile 8 flipped along the diagonal. In the exported CSV, -2147483642 plus 1 is
    // 0x80000007: GID 7, tile 6, flipped across.
    const uint32_t FLIP_X = 0x80000000u;
    const std::vector<std::string> EDITORS_SIZE = {"--size", "100x100"};
    // Puts --size 100x100 before a row's own options, since --at, --crop and --fill are refused
    // without a size.
    auto sized = [&](std::vector<std::string> more) {
        more.insert(more.begin(), EDITORS_SIZE.begin(), EDITORS_SIZE.end());
        return more;
    };
    // What two_layers("ground", "top") must become: the source map below, name included, and tile
    // 5 throughout above it, in the order of the file.
    auto top_layer = [] {
        level two = make_level(10, 10, 2);
        two.layers[0] = source_level(10, 10, "ground").layers[0];
        two.layers[1].name = "top";
        std::fill(two.layers[1].cells.begin(), two.layers[1].cells.end(), tile_cell(5));
        level_rebuilt(two);
        return two;
    };
    // Without --size a map keeps its own size; with it the cells must fit. The limits quoted
    // follow from that: 40 cells put at column 61 would end at 101, so 60 is the last that fits,
    // and 30 rows fit down to 70. A single cell fits up to 99,99. --crop 101,0 fails because a map
    // 101 wide has columns 0 to 100.
    return {
        {"1 x 1 keeps its size", "a.tmx", tmx_sized(1, 1), {}, 0, "1 x 1 cells, 1 tile layer",
         [] { return source_level(1, 1); }},
        {"1 x 1 placed into a size", "a.tmx", tmx_sized(1, 1), EDITORS_SIZE, 0,
         "placed 1 x 1 cells at 0,0 of 100 x 100", [] { return plain_of(placed(1, 1)); }},
        {"40 x 30 at the top left of a size", "a.tmx", tmx_sized(40, 30), EDITORS_SIZE, 0, "the other cells tile 0",
         [] { return plain_of(placed(40, 30)); }},
        {"40 x 30 at 60,70 on tile 7", "a.tmx", tmx_sized(40, 30), sized({"--at", "60,70", "--fill", "7"}), 0,
         "placed 40 x 30 cells at 60,70 of 100 x 100, the other cells tile 7",
         [] { return plain_of(placed(40, 30, 60, 70, 7)); }},
        {"40 x 30 as csv", "a.csv", [] { return csv_of(source_gids(40, 30), 40); }, {}, 0, "40 x 30 cells",
         [] { return source_level(40, 30); }},
        {"100 x 100", "a.tmx", tmx_sized(100, 100), {}, 0, "", [] { return plain_of(placed(100, 100)); }},
        {"101 x 100 keeps its size", "a.tmx", tmx_sized(101, 100), {}, 0, "101 x 100 cells",
         [] { return source_level(101, 100); }},
        {"4097 x 1", "a.tmx", tmx_sized(4097, 1), {}, 1,
         "the map is 4097 x 1 cells in 1 tile layer, more than a level holds: a level is 1 to 4096 cells a side, "
         "in 1 to 8 tile layers of at most 16777216 cells in all; --size WxH with --crop X,Y takes a part of it"},
        {"101 x 100 in a size", "a.tmx", tmx_sized(101, 100), EDITORS_SIZE, 1,
         "the map is 101 x 100 cells, more than --size's 100 x 100 cells; --crop X,Y takes the cells from X,Y"},
        {"101 x 100 cropped at 1,0", "a.tmx", tmx_sized(101, 100), sized({"--crop", "1,0"}), 0,
         "placed 100 x 100 cells", [] { return plain_of(placed(101, 100, 0, 0, 0, 1, 0)); }},
        {"101 x 100 as json cropped at 1,0", "a.tmj", [] { return tmj_of(source_gids(101, 100), 101, 100); },
         sized({"--crop", "1,0"}), 0, "", [] { return plain_of(placed(101, 100, 0, 0, 0, 1, 0)); }},
        {"crop outside the map", "a.tmx", tmx_sized(101, 100), sized({"--crop", "101,0"}), 1,
         "--crop 101,0 starts outside the map: the map is 101 x 100 cells"},
        {"placed past the edge", "a.tmx", tmx_sized(40, 30), sized({"--at", "61,0"}), 1,
         "--at 61,0 puts the 40 x 30 cells taken past --size's 100 x 100 cells; they fit at up to 60,70"},
        {"a size no level has", "a.tmx", tmx_sized(1, 1), {"--size", "5000x10"}, 1,
         "--size 5000x10 for 1 tile layer: 5000 x 10 cells is no level's size"},

        {"empty cell kept", "a.tmx", tmx_with(10, 10, {{23, 0}}), {}, 0, "",
         [] { return with_cell(source_level(10, 10), 0, 3, 2, CELL_EMPTY); }},
        {"empty cell given a tile", "a.tmx", tmx_with(10, 10, {{23, 0}}), {"--empty", "9"}, 0,
         "1 empty cells took tile 9", [] { return with_cell(source_level(10, 10), 0, 3, 2, tile_cell(9)); }},
        {"flipped cell kept", "a.tmx", tmx_with(10, 10, {{1, FLIP_X | 8}}), {}, 0, "",
         [] { return with_cell(source_level(10, 10), 0, 1, 0, tile_cell(7) | FLIP_H); }},
        {"rotated cells taken unturned", "a.tmx", tmx_with(10, 10, {{1, 0xa0000008u}, {2, 0x20000009u}}),
         {"--ignore-flips"}, 0, "2 flipped tiles taken unturned (--ignore-flips)",
         [] { return with_cell(with_cell(source_level(10, 10), 0, 1, 0, tile_cell(7)), 0, 2, 0, tile_cell(8)); }},
        {"Tiled's csv with an empty and a flipped cell", "a.csv", [=] { return "-1,-2147483642\n3,4\n"; }, {}, 0, "",
         [] { return level_of(2, 2, {CELL_EMPTY, tile_cell(6) | FLIP_H, tile_cell(3), tile_cell(4)}); }},
        {"Tiled's csv taken with options", "a.csv", [=] { return "-1,-2147483642\n3,4\n"; },
         {"--empty", "2", "--ignore-flips"}, 0, "1 flipped tiles taken unturned",
         [] { return level_of(2, 2, {tile_cell(2), tile_cell(6), tile_cell(3), tile_cell(4)}); }},

        {"two layers both taken", "a.tmx", [] { return two_layers("ground", "top"); }, {}, 0, "2 tile layers",
         top_layer},
        {"a layer picked among others", "a.tmx", [] { return two_layers("map", "top"); }, {"--layer", "map"}, 0, "",
         [] { return source_level(10, 10); }},
        {"a layer picked in a group", "a.tmx", [] { return two_layers("ground", "top", true); }, {"--layer", "top"}, 0,
         "10 x 10 cells", [] {
             // The layer comes out under its own name, with no trace of the group "g" around it,
             // and without the "ground" layer that wasn't asked for.
             level lv = make_level(10, 10, 1, tile_cell(5));
             lv.layers[0].name = "top";
             return lv;
         }},
        {"a layer that is not there", "a.tmx", [] { return two_layers("ground", "top"); }, {"--layer", "roof"}, 1,
         "the map has no tile layer named \"roof\"; its tile layers are \"ground\", \"top\""},
        {"a layer asked of a csv", "a.csv", [] { return csv_of(source_gids(4, 4), 4); }, {"--layer", "top"}, 1,
         "a CSV file holds one layer"},

        {"all cells in the second tileset", "a.tmx", [] { return two_tilesets(101, 108); }, {}, 0, "",
         [] { return source_level(10, 10); }},
        {"cells in two tilesets", "a.tmx", [] { return two_tilesets(5, 102); }, {}, 1,
         "the map has 2 tilesets and the cells use two of them: layer \"map\" cell (0, 0) is GID 5 of \"first\" "
         "(firstgid 1), layer \"map\" cell (1, 0) is GID 102 of \"second.tsx\" (firstgid 101)"},
        {"isometric", "a.tmx", [] { return tmx_map(2, 2, "", " orientation=\"isometric\""); }, {}, 1,
         "the map is isometric; the editor shows square cells"},
        {"staggered", "a.tmx", [] { return tmx_map(2, 2, "", " orientation=\"staggered\""); }, {}, 1,
         "the map is staggered"},
        {"hexagonal as json", "a.tmj",
         [] { return "{\"orientation\": \"hexagonal\", \"width\": 2, \"height\": 2, \"layers\": []}"; }, {}, 1,
         "the map is hexagonal"},
        {"no tile layer", "a.tmx", [] { return tmx_map(2, 2, "<objectgroup name=\"map\"/>"); }, {}, 1,
         "the map has no tile layer"},
        {"unknown compression", "a.tmx",
         [] {
             // The compression is unknown while the rest of the layer is in order, so the refusal
             // has to come from its name, and it must say which layer it was found in.
             const std::string data = "<data encoding=\"base64\" compression=\"lz4\">AQAAAA==</data>";
             return tmx_map(1, 1, tmx_layer("map", 1, 1, data));
         },
         {}, 1, "<layer name=\"map\"> <data> compression \"lz4\" is not supported"},
        {"too few tile elements", "a.tmx",
         [] { return tmx_map(2, 1, tmx_layer("map", 2, 1, "<data><tile gid=\"1\"/></data>")); }, {}, 1,
         "holds 1 <tile> elements where its 2 cells need one each"},
        {"layer of another size", "a.tmx", [] { return tmx_map(3, 3, tmx_layer("map", 2, 3, "<data/>")); }, {}, 1,
         "<layer name=\"map\"> width is 2, not the map's 3"},
        {"not XML", "a.tmx", [] { return "<map width=\"1\""; }, {}, 1, "is not well-formed XML"},
        {"no map at the top", "a.tmx", [] { return "<tileset/>"; }, {}, 1, "no <map> at the top"},

        {"at without a size", "a.tmx", tmx_sized(1, 1), {"--at", "1,0"}, 2,
         "--at, --crop and --fill place the map into a size: give --size WxH with them"},
        {"at outside the size", "a.tmx", tmx_sized(1, 1), sized({"--at", "100,0"}), 1,
         "--at 100,0 puts the 1 x 1 cells taken past --size's 100 x 100 cells; they fit at up to 99,99"},
        {"crop without a comma", "a.tmx", tmx_sized(1, 1), sized({"--crop", "5"}), 2, "--crop is X,Y"},
        {"empty beyond a tile number", "a.tmx", tmx_sized(1, 1), {"--empty", "65536"}, 2,
         "--empty is a tile number from 0 to 65535"},
    };
}

class WildMap : public TmxTool, public ::testing::WithParamInterface<wild_row> {};

// An accepted map must match the expected level byte for byte; a refused one must give its reason
// and leave no file. The message is checked in both cases.
TEST_P(WildMap, IsPlacedByTheOptionsOrRefusedSayingWhy)
{
    const wild_row &row = GetParam();
    const run_result r = import(row.file, row.text(), row.args);
    EXPECT_EQ(r.code, row.code) << r.output;
    EXPECT_NE(r.output.find(row.says), std::string::npos) << "lacks \"" << row.says << "\"\n" << r.output;
    // A refused import must not leave a partial or empty out.map for someone to open. Returning
    // here also keeps made() from being called on rows that don't set it.
    if (row.code != 0) {
        EXPECT_FALSE(fs::exists(dir / "out.map")) << "wrote a map";
        return;
    }
    EXPECT_EQ(read_file(dir / "out.map"), level_bytes(row.made()));
}

INSTANTIATE_TEST_SUITE_P(Each, WildMap, ::testing::ValuesIn(wild_rows()), row_name());

// --- infinite maps ---

// Two 16 x 16 chunks meeting at a corner, from (-16, -16) and (0, 0): a box
// of 32 x 32 whose other two quarters no chunk covers.
std::string infinite_tmx(const std::string &encoding)
{
    // Lets tmx_data() encode the chunk's 256 cells and keeps what stands between the tags. The
    // first '>' ends the <data> tag and the last "</data>" closes it, which holds for <tile>
    // elements too, although they have a '>' of their own.
    auto chunk = [&](int x, int y, uint32_t gid) {
        const std::string data = tmx_data(encoding, gids_t(256, gid), 16);
        const size_t open = data.find('>') + 1, close = data.rfind("</data>");
        return "<chunk x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"16\" height=\"16\">" +
               data.substr(open, close - open) + "</chunk>";
    };
    // Encodes no cells at all, since just the opening tag is wanted, with the encoding and
    // compression attributes that hold for the chunks inside it.
    const std::string data = tmx_data(encoding, {}, 1);
    const std::string open = data.substr(0, data.find('>') + 1);
    const std::string layer = tmx_layer("map", 32, 32, open + chunk(-16, -16, 3) + chunk(0, 0, 4) + "</data>");
    return tmx_map(32, 32, ONE_TILESET + layer, " infinite=\"1\"");
}

std::string infinite_tmj()
{
    // The same two chunks in JSON, where they stand under "chunks" in place of the layer's "data".
    // The orientation and the tileset's name are left out, so the reader has to accept a map
    // without them.
    auto chunk = [](int x, int y, uint32_t gid) {
        std::string data;
        for (int i = 0; i < 256; ++i)
            data += (i ? "," : "") + std::to_string(gid);
        return "{\"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) +
               ", \"width\": 16, \"height\": 16, \"data\": [" + data + "]}";
    };
    return "{\"width\": 32, \"height\": 32, \"infinite\": true, \"tilesets\": [{\"firstgid\": 1}], \"layers\": "
           "[{\"type\": \"tilelayer\", \"name\": \"map\", \"chunks\": [" +
           chunk(-16, -16, 3) + ", " + chunk(0, 0, 4) + "]}]}";
}

struct chunk_row {
    std::string name;
    std::string file;
    std::function<std::string()> text;
};
NAMED_ROW_PRINTER(chunk_row)

class InfiniteMap : public TmxTool, public ::testing::WithParamInterface<chunk_row> {};

TEST_P(InfiniteMap, ItsChunksBoundingBoxIsPlacedAndTheCellsBetweenAreEmpty)
{
    // With no options the box's corner (-16, -16) becomes cell (0, 0), and the map keeps the box's
    // size of 32 x 32.
    const run_result own = import(GetParam().file, GetParam().text());
    ASSERT_EQ(own.code, 0) << own.output;
    level box = make_level(32, 32, 1, CELL_EMPTY);
    // The two comparisons agree in the top left and bottom right quarters, where the chunks lie.
    // GIDs 3 and 4 are tiles 2 and 3 there, and the other two quarters stay CELL_EMPTY.
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y)
            if ((x < 16) == (y < 16))
                box.layers[0].cells[cell_index(box, x, y)] = tile_cell(x < 16 ? 2 : 3);
    level_rebuilt(box);
    EXPECT_EQ(read_file(dir / "out.map"), level_bytes(box));

    // The same file again, now placed into the editor's size. Of the box's 32 * 32 = 1024 cells
    // the chunks cover 2 * 256, so 512 empty ones take tile 9.
    const run_result r =
        import(GetParam().file, GetParam().text(), {"--empty", "9", "--size", "100x100", "--at", "1,2"});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("placed 32 x 32 cells at 1,2 of 100 x 100"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("512 empty cells took tile 9"), std::string::npos) << r.output;
    // Outside the box the cells are tile 0, the default fill: --empty applies to the map's own
    // empty cells, not to the room around them.
    cells_t cells(MAP_CELLS, 0);
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y)
            cells[cell_index(1 + x, 2 + y)] = x < 16 && y < 16 ? 2 : x >= 16 && y >= 16 ? 3 : 9;
    EXPECT_EQ(read_file(dir / "out.map"), map_bytes(cells));
}

INSTANTIATE_TEST_SUITE_P(Each, InfiniteMap,
                         ::testing::Values(chunk_row{"tmx csv", "a.tmx", [] { return infinite_tmx("csv"); }},
                                           chunk_row{"tmx zlib", "a.tmx", [] { return infinite_tmx("zlib"); }},
                                           chunk_row{"tmx tile elements", "a.tmx", [] { return infinite_tmx("xml"); }},
                                           chunk_row{"tmj", "a.tmj", infinite_tmj}),
                         row_name());

// --- hostile XML and data ---

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;  // the sanitizer's shadow memory needs more address space than any limit here
#else
// The limit below applies in this build.
constexpr bool SANITIZED = false;
#endif
// In KiB because that is the unit of the shell's ulimit -v: 307200 of them are 300 MiB.
constexpr int MEMORY_LIMIT_KIB = 300 * 1024;  // address space the tool may take on a hostile file

struct hostile_row {
    std::string name;
    std::string file;
    // Takes the test's folder, because the external entity row has to lay down a file there and
    // name its full path.
    std::function<std::string(const fs::path &dir)> text;
    std::string says;
};
NAMED_ROW_PRINTER(hostile_row)

std::string billion_laughs()
{
    std::string entities = "<!ENTITY lol0 \"lol\">";
    // Each entity refers ten times to the one before it, so the length grows tenfold a step: lol1
    // is 30 bytes and lol9 is 3 * 10^9, from a document of a few hundred bytes.
    for (int i = 1; i < 10; ++i) {
        entities += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            entities += "&lol" + std::to_string(i - 1) + ";";
        entities += "\">";
    }
    // The reference stands in the layer's name, an attribute that import reads, so a parser that
    // expanded entities would have to build the whole text.
    return "<?xml version=\"1.0\"?><!DOCTYPE map [" + entities + "]>" +
           tmx_body(1, 1, tmx_layer("&lol9;", 1, 1, "<data encoding=\"csv\">1</data>"));
}

// A layer whose zlib data unpacks to a thousand times the bytes its cells need.
std::string zlib_bomb(const std::string &compression)
{
    // 40000 * 1000 equal bytes pack very small, while 100 x 100 cells need 40000. The unpacker has
    // to stop by the size the map calls for, not by what the stream holds. It serves for zstd as
    // well.
    const std::string data = "<data encoding=\"base64\" compression=\"" + compression + "\">" +
                             base64(packed(compression, std::string(40000 * 1000, '\1'))) + "</data>";
    return tmx_map(SIDE, SIDE, ONE_TILESET + tmx_layer("map", SIDE, SIDE, data));
}

std::string cut_gzip()
{
    // The stream is cut before it is put into base64, so the base64 is whole and the gzip header
    // intact. The fault shows up when the unpacker runs out of input, which must not pass for a
    // short but finished layer.
    const std::string whole = packed("gzip", gid_bytes(source_gids(SIDE, SIDE)));
    const std::string data =
        "<data encoding=\"base64\" compression=\"gzip\">" + base64(whole.substr(0, whole.size() / 2)) + "</data>";
    return tmx_map(SIDE, SIDE, ONE_TILESET + tmx_layer("map", SIDE, SIDE, data));
}

// Written to the file that the external entity names, then looked for in the output: finding it
// there would mean the entity had been followed.
const std::string SECRET = "the-secret-in-a-local-file";

std::vector<hostile_row> hostile_rows()
{
    return {
        {"billion laughs", "a.tmx", [](const fs::path &) { return billion_laughs(); }, "declares entities"},
        {"external entity naming a local file", "a.tmx",
         [](const fs::path &dir) {
             write_file(dir / "secret.txt", SECRET);
             const std::string secret = "file://" + (dir / "secret.txt").string();
             return "<?xml version=\"1.0\"?><!DOCTYPE map [<!ENTITY x SYSTEM \"" + secret + "\">]>" +
                    tmx_body(1, 1, tmx_layer("&x;", 1, 1, "<data encoding=\"csv\">1</data>"));
         },
         "declares entities"},
        {"zlib a thousandfold", "a.tmx", [](const fs::path &) { return zlib_bomb("zlib"); },
         "the zlib data unpacks to more than the 40000 bytes the cells need"},
        {"zstd a thousandfold", "a.tmx", [](const fs::path &) { return zlib_bomb("zstd"); },
         "the zstd data unpacks to more than the 40000 bytes"},
        {"gzip cut short", "a.tmx", [](const fs::path &) { return cut_gzip(); }, "the gzip data ends early"},
        {"width of 2 to the 31st", "a.tmx",
         [](const fs::path &) {
             // tmx_body() takes an int, which can't hold 2^31, so the number is put into the
             // finished text. The first match is the <map>'s own width, and 9 is the length of
             // width="1".
             std::string map = tmx_map(1, 1, "");
             return map.replace(map.find("width=\"1\""), 9, "width=\"2147483648\"");
         },
         "<map> width is \"2147483648\"; import reads a map of up to 16384 cells a side"},
        {"width of 2 to the 31st in json", "a.tmj",
         [](const fs::path &) { return std::string("{\"width\": 2147483648, \"height\": 1, \"layers\": []}"); },
         "\"width\" is 2147483648; import reads a map of up to 16384 cells a side"},
        {"more tile elements than a document may hold", "a.tmx",
         [](const fs::path &) {
             // One element more than the 1048576 allowed, as the loop includes its end. The map is
             // 1024 x 1025 so that its 1049600 cells could call for that many, and the refusal has
             // to be for the number of elements.
             std::string tiles;
             for (int i = 0; i <= 1 << 20; ++i)
                 tiles += "<tile/>";
             return tmx_map(1024, 1025, tmx_layer("map", 1024, 1025, "<data>" + tiles + "</data>"));
         },
         "holds more than 1048576 elements; in Tiled set the layer format to CSV or Base64"},
        {"more objects than a level takes", "a.tmx",
         [](const fs::path &) {
             // 262145 objects, one past the limit for a level and well below the limit for
             // elements in a document, so it is the smaller limit that has to refuse them.
             std::string objects;
             for (int i = 0; i <= 1 << 18; ++i)
                 objects += "<object/>";
             return tmx_map(1, 1, ONE_TILESET + tmx_layer("map", 1, 1, tmx_data("csv", {1}, 1)) +
                                      "<objectgroup name=\"crowd\">" + objects + "</objectgroup>");
         },
         "<objectgroup name=\"crowd\"> holds more than 262144 objects"},
        {"more JSON objects than are ever held", "a.tmj",
         [](const fs::path &) {
             // 1048577 empty objects, one past the limit before the map and its layer are counted.
             // They cost three bytes each in the file but far more once parsed.
             std::string objects;
             for (int i = 0; i <= 1 << 20; ++i)
                 objects += i ? ",{}" : "{}";
             return "{\"width\": 1, \"height\": 1, \"layers\": [{\"type\": \"objectgroup\", \"objects\": [" +
                    objects + "]}]}";
         },
         "more than 1048576 objects ({...}) in all"},
        {"chunks far apart", "a.tmx",
         [](const fs::path &) {
             // Two chunks of one cell each make a box of 1000001 x 1000001, about 10^12 cells. The
             // size has to be checked before room is made for the box, or a file of a few hundred
             // bytes would ask for terabytes.
             const std::string chunks = "<chunk x=\"0\" y=\"0\" width=\"1\" height=\"1\">1</chunk>"
                                        "<chunk x=\"1000000\" y=\"1000000\" width=\"1\" height=\"1\">1</chunk>";
             return tmx_map(1, 1, tmx_layer("map", 1, 1, "<data encoding=\"csv\">" + chunks + "</data>"),
                            " infinite=\"1\"");
         },
         "the chunks cover 1000001 x 1000001 cells in 1 tile layer; import reads a map of up to 16384 cells a side"},
    };
}

class HostileTmx : public TmxTool, public ::testing::WithParamInterface<hostile_row> {};

TEST_P(HostileTmx, IsRefusedAtOnceWithinBoundedMemory)
{
    const hostile_row &row = GetParam();
    write_file(dir / row.file, row.text(dir));
    // ulimit binds the shell and what it starts, so it is set in the shell that then becomes the
    // tool. Joined with &&, the tool doesn't run if the limit can't be set.
    const std::string limit = SANITIZED ? "" : "ulimit -v " + std::to_string(MEMORY_LIMIT_KIB) + " && ";
    // The program and paths arrive as $0, $1 and $2, so their characters need no quoting in the
    // script. exec replaces the shell, and the exit code is then the tool's own.
    const run_result r = run_program({"/bin/sh", "-c", limit + "exec \"$0\" import \"$1\" \"$2\"", TESSARN_MAP_BINARY,
                                      path(row.file), path("out.map")},
                                     dir / "tool.log");
    // Exit code 1 tells an orderly refusal from a crash or a kill for want of memory, which would
    // give another code.
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find(row.says), std::string::npos) << "lacks \"" << row.says << "\"\n" << r.output;
    EXPECT_EQ(r.output.find(SECRET), std::string::npos) << "read the local file";
    EXPECT_LT(r.output.size(), 600u) << "input quoted at length";
    EXPECT_FALSE(fs::exists(dir / "out.map")) << "wrote a map";
}

INSTANTIATE_TEST_SUITE_P(Each, HostileTmx, ::testing::ValuesIn(hostile_rows()), row_name());

// --- the command line of export ---

TEST_F(TmxTool, EncodingIsForATmxAndOneOfTiledsOwn)
{
    // Any valid map will do, as both exports are to be refused for their options.
    write_file(dir / "in.map", map_bytes(placed(1, 1)));
    const run_result csv = tool({"export", path("in.map"), path("o.csv"), "--encoding", "zlib"});
    EXPECT_EQ(csv.code, 2);
    EXPECT_NE(csv.output.find("--encoding is for a .tmx map"), std::string::npos) << csv.output;
    // The file name is right this time and the encoding is wrong, so the message must list the
    // ones allowed, and o.tmx must not have been started.
    const run_result bogus = tool({"export", path("in.map"), path("o.tmx"), "--encoding", "lz4"});
    EXPECT_EQ(bogus.code, 2);
    EXPECT_NE(bogus.output.find("--encoding is csv, base64, zlib, gzip or zstd"), std::string::npos) << bogus.output;
    EXPECT_FALSE(fs::exists(dir / "o.tmx"));
}

// --- the real peer ---

const std::vector<std::string> HEADLESS_QT = {"QT_QPA_PLATFORM=offscreen"};

class TiledReadsOurTmx : public TmxTool, public ::testing::WithParamInterface<const char *> {};

// Tiled itself reads our file and writes it again as JSON, so a mistake that our writer and reader
// share, and that ExportEncoding can't see, shows up here.
TEST_P(TiledReadsOurTmx, AndItsJsonOfItImportsToTheSameMap)
{
    // Tiled is optional on the machine running the tests: without it the test counts as skipped,
    // not failed.
    if (access(TILED_BINARY, X_OK) != 0)
        GTEST_SKIP() << "Tiled is not installed (Debian package tiled); " << TILED_BINARY << " not found";
    const std::string original = map_bytes(spread_cells());
    write_file(dir / "in.map", original);
    ASSERT_EQ(tool({"export", path("in.map"), path("ours.tmx"), "--tiles", TESSARN_DATA_DIR "/tile.dat", "--encoding",
                    GetParam()})
                  .code,
              0);
    const run_result tiled = run_program({TILED_BINARY, "--export-map", "json", path("ours.tmx"), path("tiled.tmj")},
                                         dir / "tiled.log", dir, HEADLESS_QT);
    ASSERT_EQ(tiled.code, 0) << tiled.output;
    const run_result back = tool({"import", path("tiled.tmj"), path("back.map")});
    ASSERT_EQ(back.code, 0) << back.output;
    EXPECT_EQ(read_file(dir / "back.map"), original);
}

INSTANTIATE_TEST_SUITE_P(Each, TiledReadsOurTmx, ::testing::Values("csv", "base64", "zlib", "gzip", "zstd"),
                         [](const auto &info) { return std::string(info.param); });

TEST_F(TmxTool, TiledDrawsOurTmxAsRenderDoes)
{
    if (access(TMX_RASTERIZER, X_OK) != 0)
        GTEST_SKIP() << "Tiled's tmxrasterizer is not installed (Debian package tiled); " << TMX_RASTERIZER
                     << " not found";
    cells_t cells(MAP_CELLS);
    // 53 and 61 have no common factor, so tile 900 falls at changing places in the run of 0 to 60
    // and the pattern doesn't settle into plain columns.
    for (int i = 0; i < MAP_CELLS; ++i)
        cells[i] = uint16_t(i % 53 == 0 ? 900 : i % 61);  // the default tiles and a tile without an image
    write_file(dir / "in.map", map_bytes(cells));
    ASSERT_EQ(tool({"export", path("in.map"), path("ours.tmx"), "--tiles", TESSARN_DATA_DIR "/tile.dat", "--encoding",
                    "zstd"})
                  .code,
              0);
    // A scale of 40 matches the 40 pixel tiles, so that both pictures come out the same size and
    // can be compared directly.
    const run_result render =
        tool({"render", path("in.map"), path("ours.png"), "--tiles", TESSARN_DATA_DIR "/tile.dat", "--scale", "40"});
    ASSERT_EQ(render.code, 0) << render.output;
    const run_result tiled =
        run_program({TMX_RASTERIZER, path("ours.tmx"), path("tiled.png")}, dir / "tiled.log", dir, HEADLESS_QT);
    ASSERT_EQ(tiled.code, 0) << tiled.output;
    EXPECT_TRUE(same_pictures(path("ours.png"), path("tiled.png")));
}

// tiles export to .tsx: Tiled takes the tileset, and tiles import takes it
// back to the very tiles it came from.
TEST_F(TmxTool, TsxOutComesBackToTheSameTilesAndTiledReadsIt)
{
    const std::string tiles = TESSARN_DATA_DIR "/tile.dat";
    const run_result out = tool({"tiles", "export", tiles, path("set.tsx")});
    ASSERT_EQ(out.code, 0) << out.output;
    const std::string tsx = read_file(dir / "set.tsx");
    // The picture is named relative to the .tsx, so the two files can be moved together.
    EXPECT_NE(tsx.find("<image source=\"set.png\""), std::string::npos) << tsx;
    EXPECT_NE(tsx.find("tilewidth=\"40\""), std::string::npos) << tsx;

    const run_result back = tool({"tiles", "import", path("set.tsx"), path("back.dat")});
    ASSERT_EQ(back.code, 0) << back.output;
    // Both tile files are exported to PNG and compared as pictures, so the test asks for the same
    // tiles and not for the same bytes in the .dat.
    ASSERT_EQ(tool({"tiles", "export", tiles, path("before.png")}).code, 0);
    ASSERT_EQ(tool({"tiles", "export", path("back.dat"), path("after.png")}).code, 0);
    picture before, after;
    ASSERT_TRUE(read_png(path("before.png"), before));
    ASSERT_TRUE(read_png(path("after.png"), after));
    // The sizes come first: equal pixel bytes mean the same picture only if the rows are equally
    // long.
    ASSERT_EQ(after.w, before.w);
    ASSERT_EQ(after.h, before.h);
    EXPECT_EQ(after.rgb_bytes, before.rgb_bytes);

    // The skip stands after the round trip, so that part is checked even where Tiled isn't
    // installed.
    if (access(TILED_BINARY, X_OK) != 0)
        GTEST_SKIP() << "Tiled is not installed (Debian package tiled); " << TILED_BINARY << " not found";
    const run_result tiled = run_program({TILED_BINARY, "--export-tileset", "json", path("set.tsx"), path("set.tsj")},
                                         dir / "tiled.log", dir, HEADLESS_QT);
    ASSERT_EQ(tiled.code, 0) << tiled.output;
    // Tiled's own copy still has to name the picture, which shows that it took the <image> and not
    // just the tileset's outer element.
    EXPECT_NE(read_file(dir / "set.tsj").find("set.png"), std::string::npos) << read_file(dir / "set.tsj");
}

}  // namespace
