// The datafile check before the library's loader: a table of damaged and
// hostile files, each refused with what is wrong or, if accepted, loaded
// by the library's own loader with the objects the check saw; files that
// are no regular files; real datafiles, ours and the dat utility's; and the
// record of the tileset a tile datafile was cut from, read back, and the
// tiles' probabilities and terrain sets kept beside it.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "tests/hostile_datafiles.h"
#include "tests/named_rows.h"
#include "tests/temp_folder.h"
#include "tests/test_support.h"
#include "datafile/datafile_load.h"
#include "datafile/datafile_places.h"
#include "datafile/datafile_scan.h"
#include "datafile/terrain_record.h"
#include "datafile/tileset_record.h"
#include "view/frame_state.h"
#include "view/tile_image.h"

namespace hostile {
// It stands in hostile, the namespace of the row type, because googletest finds a type's printer
// by argument-dependent lookup.
NAMED_ROW_PRINTER(datafile_case)
}

namespace {

// The loaded objects are the ones the check read, in order.
void expect_same_objects(const DATAFILE *loaded, const std::vector<datafile_object> &seen)
{
    // The walk ends at whichever list is shorter, so neither is read past its end, and the two
    // checks after the loop tell the cases apart. With three objects loaded and two seen, n stops
    // at 2 and loaded[2] is not DAT_END; with two loaded and three seen, n is 2 and differs from
    // seen.size().
    size_t n = 0;
    for (; loaded[n].type != DAT_END && n < seen.size(); ++n) {
        EXPECT_EQ(uint32_t(loaded[n].type), seen[n].type) << "object " << n;
        // Only a bitmap's dat may be read as a BITMAP, so the other kinds are compared by type
        // alone.
        if (loaded[n].type == DAT_BITMAP) {
            const BITMAP *bmp = static_cast<const BITMAP *>(loaded[n].dat);
            EXPECT_EQ(bmp->w, seen[n].width) << "object " << n;
            EXPECT_EQ(bmp->h, seen[n].height) << "object " << n;
        }
    }
    EXPECT_EQ(loaded[n].type, DAT_END);
    EXPECT_EQ(n, seen.size());
}

// Starts Allegro, then loads the bytes through the check. A refusal is reported here with its
// reason, but the test goes on and gets null, so callers test the pointer before using it. They
// own what is returned and give it to unload_datafile.
DATAFILE *load_or_explain(const bytes &content)
{
    start_allegro_without_display();
    std::string problem;
    DATAFILE *loaded = load_checked_bytes(content, problem);
    // EXPECT, not ASSERT: googletest's ASSERT macros return without a value and so cannot stand in
    // a function that returns one.
    EXPECT_NE(loaded, nullptr) << problem;
    return loaded;
}

}  // namespace

class datafile_scan_table : public ::testing::TestWithParam<hostile::datafile_case> {};

// A row with a problem ends after the scan, whose message has to contain the row's text. A row
// without one must pass the scan, and the same bytes then go through the loader, so that what the
// scan listed can be held against what was loaded.
TEST_P(datafile_scan_table, RefusedWithTheReasonOrLoaded)
{
    const hostile::datafile_case &row = GetParam();
    const datafile_scan scan = scan_datafile(row.content.data(), row.content.size());
    if (!row.problem.empty()) {
        EXPECT_FALSE(scan.ok);
        EXPECT_NE(scan.problem.find(row.problem), std::string::npos) << scan.problem;
        return;
    }
    ASSERT_TRUE(scan.ok) << scan.problem;
    DATAFILE *loaded = load_or_explain(row.content);
    if (loaded) {
        expect_same_objects(loaded, scan.objects);
        unload_datafile(loaded);
    }
}

// The last argument makes each test's name from its row. Googletest wants those names unique
// within a suite, so a new row needs a name that no other row has.
INSTANTIATE_TEST_SUITE_P(rows, datafile_scan_table, ::testing::ValuesIn(hostile::datafile_cases()), row_name{});

TEST(datafile_scan, PackedMatchesUnpackAsTheLibraryDoes)
{
    using namespace hostile;
    // Both objects are the same tile of one colour, 0x1234: the first stored as it is, the second
    // as LZSS data together with the size it unpacks to, which is the length of the plain body.
    const bytes file = unpacked_file(objects(2, {chunk("BMP ", flat_tile(0x1234)),
                                                 packed_chunk("BMP ", flat_tile_lzss(0x1234), flat_tile(0x1234).size())}));
    DATAFILE *loaded = load_or_explain(file);
    ASSERT_NE(loaded, nullptr);
    BITMAP *plain = static_cast<BITMAP *>(loaded[0].dat), *packed = static_cast<BITMAP *>(loaded[1].dat);
    // Each packed pixel is held against pixel 0,0 of the plain tile, which is enough because the
    // tile has a single colour. _getpixel16 does not clip, so the bounds must stay within the 40
    // by 40 bitmap.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(_getpixel16(packed, x, y), _getpixel16(plain, 0, 0)) << x << "," << y;
    unload_datafile(loaded);
}

// Tiles that pass the check but cannot be drawn keep the placeholder.
class accepted_but_unusable : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so that a test which stops early does not leave its own
    // tiles prepared for the tests after it.
    void TearDown() override { prepare_tile_images(tiles_data); }
};

TEST_F(accepted_but_unusable, ObjectsThatAreNoTilesDrawThePlaceholder)
{
    using namespace hostile;
    // An object's place in the file is its tile number: 0 is a usable 40 by 40 bitmap, 1 an empty
    // nested datafile, 2 plain data and 3 a bitmap of only 3 by 2 pixels. The check accepts all
    // four.
    const bytes file = unpacked_file(objects(4, {chunk("BMP ", bitmap_body(16, 40, 40)), chunk("FILE", objects(0, {})),
                                                 chunk("DATA", text("text")), chunk("BMP ", bitmap_body(16, 3, 2))}));
    DATAFILE *loaded = load_or_explain(file);
    ASSERT_NE(loaded, nullptr);
    prepare_tile_images(loaded);
    BITMAP *placeholder = tile_image(-1);
    // Without this the loop below would also pass if no tile at all had been prepared and every
    // number gave the placeholder.
    EXPECT_NE(tile_image(0), placeholder);
    for (int tile = 1; tile < 4; ++tile)
        EXPECT_EQ(tile_image(tile), placeholder) << "tile " << tile;
    // The usual tiles are prepared again before the unload, so that the images in use are no
    // longer those made from bitmaps about to be freed.
    prepare_tile_images(tiles_data);
    unload_datafile(loaded);
}

// What is at a datafile's name when it is no regular file.
struct file_kind_case {
    const char *name;
    // A plain function pointer, so the lambdas in the rows can capture nothing. An ASSERT inside
    // one of them leaves only that lambda; the test body still runs on after it.
    void (*make)(const std::string &path);
    // A part of the message that must appear, not the whole of it: the row for a missing file
    // stops at "No such file".
    const char *problem;
};
NAMED_ROW_PRINTER(file_kind_case)

class datafile_file_kinds : public temp_folder, public ::testing::WithParamInterface<file_kind_case> {};

// Opening a FIFO to read normally waits for a writer, and /dev/zero never comes to an end, so a
// loader that simply opened and read the name would hang here instead of failing. Each row must
// give null and a message naming what was found.
TEST_P(datafile_file_kinds, RefusedWithoutReadingOrBlocking)
{
    GetParam().make("tile.dat");
    start_allegro_without_display();
    std::string problem;
    EXPECT_EQ(load_checked_datafile("tile.dat", problem), nullptr);
    EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
}

// In the last row the file is a regular one and its content is at fault: eight characters, which
// end where the object count would begin. It shows that the scan's own message comes through with
// the file's name before it.
INSTANTIATE_TEST_SUITE_P(
    rows, datafile_file_kinds,
    ::testing::Values(
        file_kind_case{"missing", [](const std::string &) {}, "tile.dat cannot be opened: No such file"},
        file_kind_case{"FIFO", [](const std::string &p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
                       "tile.dat is a FIFO, not a regular file"},
        file_kind_case{"folder", [](const std::string &p) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); },
                       "tile.dat is a folder, not a regular file"},
        file_kind_case{"link to dev zero", [](const std::string &p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); },
                       "tile.dat is a device, not a regular file"},
        file_kind_case{"larger than the limit",
                       [](const std::string &p) {
                           // It begins as a good datafile, so that only its size can be the reason
                           // for refusing it. truncate then lengthens it to one byte over
                           // DATAFILE_MAX_BYTES; the added part reads as zeros and takes no disk
                           // space on file systems with sparse files.
                           write_bytes(p, hostile::good_tiles());
                           ASSERT_EQ(truncate(p.c_str(), off_t(DATAFILE_MAX_BYTES) + 1), 0);
                       },
                       "tile.dat is larger than 268435456 bytes"},
        file_kind_case{"broken structure", [](const std::string &p) { write_bytes(p, hostile::text("slh.ALL.")); },
                       "tile.dat: the file is cut short before its object count"}),
    row_name{});

// Our own datafiles load through the check exactly as the library loads them alone.
TEST(datafile_scan, DefaultDatafilesLoadAsBefore)
{
    start_allegro_without_display();
    for (const char *name : {"tile.dat", "tesar.dat"}) {
        const std::string path = std::string(TESSARN_DATA_DIR) + "/" + name;
        std::string problem;
        DATAFILE *checked = load_checked_datafile(path, problem);
        DATAFILE *plain = load_datafile(path.c_str());
        ASSERT_NE(checked, nullptr) << problem;
        ASSERT_NE(plain, nullptr);
        // Declared outside the loop because the check after it needs the final value: where the
        // plain load ends, the checked one has to end as well.
        int n = 0;
        for (; plain[n].type != DAT_END; ++n) {
            ASSERT_EQ(checked[n].type, plain[n].type) << name << " object " << n;
            // Both are taken as bitmaps without a look at the type, so this comparison holds only
            // while the two default datafiles contain nothing but bitmaps. An object of another
            // kind would need a branch of its own.
            BITMAP *a = static_cast<BITMAP *>(checked[n].dat), *b = static_cast<BITMAP *>(plain[n].dat);
            ASSERT_TRUE(a->w == b->w && a->h == b->h) << name << " object " << n;
            // Compared row by row through the line pointers, each row being width times 2 bytes,
            // as 16-bit pixels take two bytes each.
            for (int y = 0; y < a->h; ++y)
                ASSERT_EQ(0, std::memcmp(a->line[y], b->line[y], size_t(a->w) * 2)) << name << " object " << n;
        }
        EXPECT_EQ(checked[n].type, DAT_END) << name;
        unload_datafile(checked);
        unload_datafile(plain);
    }
}

// A memory copy would count against the limit, and a write past it ends the
// process; the check's bytes then come from the file that was read.
TEST(datafile_scan, LoadsUnderAFileSizeLimitBelowItsSize)
{
    // The limit is set in a child because it holds for the whole process, and a lowered hard limit
    // cannot be raised again without privileges. Set in the test program itself, it would bind
    // every test that follows.
    const pid_t child = fork();
    if (child == 0) {
        // Soft and hard limit, in bytes. A write that would take a file past 1000 bytes raises
        // SIGXFSZ, which by default ends the process.
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        start_allegro_without_display();
        std::string problem;
        // _exit skips the exit handlers and buffered output copied from the parent, which would
        // otherwise run or appear twice. The child reports only through its status, 0 for loaded
        // and 1 for refused.
        _exit(load_checked_datafile(std::string(TESSARN_DATA_DIR) + "/tile.dat", problem) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status of its own, so this is checked apart from the
    // status; the signal number in the message means something only when the check fails.
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Files the library's own dat utility packs, at each of its compressions and nested.
class dat_utility_files : public temp_folder {
protected:
    // The base class goes first, since all that follows uses relative names, and Allegro has to be
    // started before bitmaps are made. The result is a.bmp and sub/b.bmp, both 5 by 3 pixels at 16
    // bits, so that packing "a.bmp sub" meets a file and a folder.
    void SetUp() override
    {
        temp_folder::SetUp();
        start_allegro_without_display();
        ASSERT_EQ(mkdir("sub", 0755), 0);
        for (const char *bmp : {"a.bmp", "sub/b.bmp"}) {
            BITMAP *image = create_bitmap_ex(16, 5, 3);
            clear_to_color(image, 0x7bef);
            // save_bitmap is handed the current palette, although pixels of 16 bits hold their
            // colours themselves.
            PALETTE palette;
            get_palette(palette);
            ASSERT_EQ(save_bitmap(bmp, image, palette), 0);
            destroy_bitmap(image);
        }
    }
    // Runs the dat utility on both inputs. Only its standard output is dropped, so its errors
    // still reach the test's log, and any status but 0 fails. That failure leaves this helper
    // only, not the test that called it.
    void pack(const std::string &options, const std::string &out)
    {
        const std::string command = std::string(DAT_TOOL) + " -a -t BMP -bpp 16 " + options + " " + out +
                                    " a.bmp sub >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
};

TEST_F(dat_utility_files, PassAndLoadAtEveryCompression)
{
    for (const char *level : {"-c0", "-c1", "-c2"}) {
        const std::string out = std::string("packed") + level + ".dat";
        pack(std::string(level) + " -r", out);
        // The file is read once, and the scan and the loader get the same bytes, so their object
        // lists can be compared.
        const bytes file = read_bytes(out);
        const datafile_scan scan = scan_datafile(file.data(), file.size());
        ASSERT_TRUE(scan.ok) << level << ": " << scan.problem;
        // A lower bound only, for a.bmp and the nested datafile made from sub; the exact count is
        // left to expect_same_objects.
        ASSERT_GE(scan.objects.size(), 2u) << level << ": the bitmap and the nested datafile";
        DATAFILE *loaded = load_or_explain(file);
        ASSERT_NE(loaded, nullptr) << level;
        expect_same_objects(loaded, scan.objects);
        unload_datafile(loaded);
    }
}

// --- the record of the tileset a tile datafile was cut from ---

namespace {

// A Tiled tileset's record with every field other than its default.
tileset_record desert_record()
{
    // The two values of each pair differ (8 and 6, 32 and 30, 1 and 2, 265 and 199), so fields
    // swapped in writing or reading show up. The image's size of 37000000000 is more than 32 bits
    // can hold, so a size cut to 32 bits does not read back equal.
    tileset_record r;
    r.columns = 8, r.rows = 6, r.kind = tileset_kind::tsx, r.source = "../art/desert.tsx", r.name = "Desert";
    r.tile_w = 32, r.tile_h = 30, r.margin = 1, r.spacing = 2, r.image_w = 265, r.image_h = 199;
    r.source_hash = {0x8badf00d, 4096};
    r.image_hash = {0x0000beef, 37000000000};
    return r;
}

struct record_case {
    const char *name;
    std::vector<std::pair<const char *, std::string>> changed;  // properties of desert_record's put otherwise, "" for left out
    record_found found;
    // The whole message, compared for equality; empty where the record reads or there is none.
    const char *problem;
};
NAMED_ROW_PRINTER(record_case)

}  // namespace

class tileset_record_table : public ::testing::TestWithParam<record_case> {};

// Writes desert_record as properties, replaces or leaves out those the row names, and reads the
// result. Fields are compared only in rows where the record should read; the others end with the
// outcome and its message.
TEST_P(tileset_record_table, ReadsBackOrSaysWhichFieldDoesNot)
{
    // An object has properties that are not part of the record, such as its name. The reader has
    // to pass over them, also in the row where nothing of the record is left.
    std::vector<datafile_property> properties = {{datafile_id('N', 'A', 'M', 'E'), "TILE_00000"}};
    for (datafile_property p : tileset_record_properties(desert_record())) {
        for (const auto &[id, text] : GetParam().changed)
            if (p.id == datafile_id(id[0], id[1], id[2], id[3]))
                p.text = text;
        // Empty text stands for a property left out. One that was written empty would be dropped
        // just the same, so desert_record has to fill every field.
        if (!p.text.empty())
            properties.push_back(p);
    }
    tileset_record read;
    std::string problem;
    ASSERT_EQ(read_tileset_record(properties, read, problem), GetParam().found) << problem;
    EXPECT_EQ(problem, GetParam().problem);
    if (GetParam().found != record_found::read)
        return;
    const tileset_record want = desert_record();
    EXPECT_EQ(std::tie(read.columns, read.rows, read.tile_w, read.tile_h, read.margin, read.spacing, read.image_w,
                       read.image_h),
              std::tie(want.columns, want.rows, want.tile_w, want.tile_h, want.margin, want.spacing, want.image_w,
                       want.image_h));
    EXPECT_EQ(std::tie(read.source, read.name), std::tie(want.source, want.name));
    EXPECT_TRUE(read.kind == want.kind && read.source_hash == want.source_hash && read.image_hash == want.image_hash);
}

// The row "none of its properties" has to list every property written for desert_record, so a new
// one belongs there too. 300 columns by 300 rows are 90000 cells, above the 65536 allowed. The
// last row's newline and escape must come out as \x0a and \x1b, so that a message cannot act on
// the terminal.
INSTANTIATE_TEST_SUITE_P(
    rows, tileset_record_table,
    ::testing::Values(
        record_case{"written and read back", {}, record_found::read, ""},
        record_case{"none of its properties",
                    {{"TKND", ""}, {"TSRC", ""}, {"TCOL", ""}, {"TROW", ""}, {"TCEL", ""}, {"TMRG", ""},
                     {"TSPC", ""}, {"TIMS", ""}, {"TSUM", ""}, {"TNAM", ""}, {"TISM", ""}},
                    record_found::none, ""},
        record_case{"a kind of its own", {{"TKND", "gif"}}, record_found::unreadable,
                    "the tileset's kind \"gif\" does not read"},
        record_case{"rows left out", {{"TROW", ""}}, record_found::unreadable, "the sheet's rows is missing"},
        record_case{"more cells than tile numbers", {{"TCOL", "300"}, {"TROW", "300"}}, record_found::unreadable,
                    "300 columns by 300 rows are more cells than 65536"},
        record_case{"a cell size without its height", {{"TCEL", "32x"}}, record_found::unreadable,
                    "the cell size \"32x\" does not read"},
        record_case{"a hash without its size", {{"TSUM", "8badf00d"}}, record_found::unreadable,
                    "the tileset's hash \"8badf00d\" does not read"},
        record_case{"a Tiled tileset without its image's hash", {{"TISM", ""}}, record_found::unreadable,
                    "the image's hash is missing"},
        record_case{"control characters in a bad field", {{"TMRG", "1\n\x1b[2J"}}, record_found::unreadable,
                    "the margin \"1\\x0a\\x1b[2J\" does not read"}),
    row_name());

// --- the tiles' probabilities and terrain sets ---

namespace {

// Two sets of every kind of field: a corner set whose names hold what a
// line cannot, and a mixed set of many tiles, more than one property holds.
struct terrain_fixture {
    // In rising order of tile, as the reader demands. The values lie below 1, at 0 and above 1,
    // and 65535 is the last of 65536 tile numbers. A probability of 0 has to be listed, because a
    // tile that is not listed counts as 1.
    std::vector<tile_probability> probabilities = {{3, 0.25}, {7, 0}, {65535, 2.5}};
    std::vector<wang_set> sets;
    terrain_fixture()
    {
        wang_set corner{"shore \\ line\nsecond", wang_kind::corner, 5, {}, {}};
        corner.colours = {{"grass", "#00ff00", 2, 1}, {"sand dunes", "#80ffff00", NO_TILE, 0.5}};
        // Each of a tile's eight entries is 0 for none or a colour counted from 1, so 2 is "sand
        // dunes". This corner set fills only the entries at odd indexes.
        corner.tiles = {{0, {0, 1, 0, 2, 0, 1, 0, 1}}, {9, {0, 2, 0, 2, 0, 2, 0, 2}}};
        wang_set mixed{"", wang_kind::mixed, NO_TILE, {{"a", "#000000", NO_TILE, 1}}, {}};
        // The last entry alternates between 0 and 1, so neighbouring tiles differ: tile 4 ends in
        // 0 and tile 5 in 1. A tile lost or shifted where one property ends and the next begins
        // therefore shows.
        for (int t = 0; t < 20000; ++t)
            mixed.tiles.push_back({t, {1, 1, 0, 1, 1, 0, 1, uint8_t(t % 2)}});
        sets = {corner, mixed};
    }
};

// Equal means the same sets, colours and tiles in the same order, with probabilities compared
// exactly. The sizes are compared first, and a mismatch stops the loops, so neither list is
// indexed past its end.
bool same_sets(const std::vector<wang_set> &a, const std::vector<wang_set> &b)
{
    // The tuple holds references into the colour, so the parameter has to stay a reference; taken
    // by value, it would be gone before the comparison.
    auto colour_key = [](const wang_colour &c) { return std::tie(c.name, c.colour, c.tile, c.probability); };
    if (a.size() != b.size())
        return false;
    for (size_t s = 0; s < a.size(); ++s) {
        bool same = a[s].name == b[s].name && a[s].kind == b[s].kind && a[s].tile == b[s].tile &&
                    a[s].colours.size() == b[s].colours.size() && a[s].tiles.size() == b[s].tiles.size();
        for (size_t c = 0; same && c < a[s].colours.size(); ++c)
            same = colour_key(a[s].colours[c]) == colour_key(b[s].colours[c]);
        for (size_t t = 0; same && t < a[s].tiles.size(); ++t)
            same = a[s].tiles[t].tile == b[s].tiles[t].tile && a[s].tiles[t].id == b[s].tiles[t].id;
        if (!same)
            return false;
    }
    return true;
}

// The fixture's properties with the text of one of them put otherwise.
struct terrain_record_case {
    const char *name;
    const char *id;       // the property changed, "" for none
    std::string text;     // its text instead, "" to leave it out
    record_found probabilities, sets;
    const char *problem;  // of whichever does not read
};
NAMED_ROW_PRINTER(terrain_record_case)

}  // namespace

class terrain_record_table : public ::testing::TestWithParam<terrain_record_case> {};

TEST_P(terrain_record_table, ReadsBackOrSaysWhichLineDoesNot)
{
    const terrain_fixture fixture;
    // The list already holds the tileset's record when the terrain properties are written to it,
    // so both readers also have to pass over properties that are not theirs.
    std::vector<datafile_property> written = tileset_record_properties(desert_record()), properties;
    std::string problem;
    ASSERT_TRUE(terrain_record_properties(fixture.probabilities, fixture.sets, written, problem)) << problem;
    const std::string id = GetParam().id;
    for (datafile_property p : written) {
        // The id is tested for being empty first, because a row that changes nothing has no four
        // characters to index.
        if (!id.empty() && p.id == datafile_id(id[0], id[1], id[2], id[3]))
            p.text = GetParam().text;
        if (!p.text.empty())
            properties.push_back(p);
    }
    std::vector<tile_probability> probabilities;
    std::vector<wang_set> sets;
    // Both reads share one message. In rows where the probabilities do not read but the sets do,
    // the first message must still stand after the second read.
    std::string read_problem;
    EXPECT_EQ(read_tile_probabilities(properties, probabilities, read_problem), GetParam().probabilities);
    EXPECT_EQ(read_wang_sets(properties, sets, read_problem), GetParam().sets);
    EXPECT_EQ(read_problem, GetParam().problem);
    if (GetParam().probabilities == record_found::read) {
        ASSERT_EQ(probabilities.size(), fixture.probabilities.size());
        for (size_t i = 0; i < probabilities.size(); ++i)
            EXPECT_TRUE(probabilities[i].tile == fixture.probabilities[i].tile &&
                        probabilities[i].probability == fixture.probabilities[i].probability);
        // Tile 7 is listed with 0 and keeps it; tile 8 is not listed and gets the default of 1.
        EXPECT_EQ(probability_of(probabilities, 7), 0);
        EXPECT_EQ(probability_of(probabilities, 8), 1);
    }
    if (GetParam().sets == record_found::read) {
        EXPECT_TRUE(same_sets(sets, fixture.sets));
    }
}

// Line numbers in the messages count from 1 within the replaced text. A set with a single colour
// refuses entry 2, and "3 1" is refused because 1 is what an unlisted tile already has. "3 0.5"
// without its newline is refused even though its numbers would read.
INSTANTIATE_TEST_SUITE_P(
    rows, terrain_record_table,
    ::testing::Values(
        terrain_record_case{"written and read back, the many tiles in parts", "", "", record_found::read,
                            record_found::read, ""},
        terrain_record_case{"no probabilities", "TP00", "", record_found::none, record_found::read, ""},
        terrain_record_case{"a part left out", "TW00", "", record_found::read, record_found::unreadable,
                            "the terrain sets miss a part"},
        terrain_record_case{"a part out of place", "TW01", "", record_found::read, record_found::unreadable,
                            "the terrain sets miss a part"},
        terrain_record_case{"a probability of 1 listed", "TP00", "3 1\n", record_found::unreadable,
                            record_found::read, "the tiles' probabilities: line 1 \"3 1\" does not read"},
        terrain_record_case{"a probability below 0", "TP00", "3 0.5\n4 -1\n", record_found::unreadable,
                            record_found::read, "the tiles' probabilities: line 2 \"4 -1\" does not read"},
        terrain_record_case{"tiles out of order", "TP00", "4 0.5\n3 0.5\n", record_found::unreadable,
                            record_found::read, "the tiles' probabilities: line 2 \"3 0.5\" does not read"},
        terrain_record_case{"a colour past the set's", "TW00", "set corner -1 a\ncolour #ffffff -1 1 b\ntile 0 0,2,0,1,0,1,0,1\n",
                            record_found::read, record_found::unreadable,
                            "the terrain sets: line 3 \"tile 0 0,2,0,1,0,1,0,1\" does not read"},
        terrain_record_case{"a kind of its own", "TW00", "set hex -1 a\n", record_found::read,
                            record_found::unreadable, "the terrain sets: line 1 \"set hex -1 a\" does not read"},
        terrain_record_case{"a tile before any set", "TW00", "tile 0 0,0,0,0,0,0,0,0\n", record_found::read,
                            record_found::unreadable,
                            "the terrain sets: line 1 \"tile 0 0,0,0,0,0,0,0,0\" does not read"},
        terrain_record_case{"a line without its end", "TP00", "3 0.5", record_found::unreadable, record_found::read,
                            "the tiles' probabilities: line 1 \"3 0.5\" does not read"}),
    row_name());

TEST(terrain_record, MoreThanTheDatafileHoldsIsRefused)
{
    wang_set big{"big", wang_kind::mixed, NO_TILE, {{"a", "#000000", NO_TILE, 1}}, {}};
    // The bound is included, so the set holds RECORDED_TILE_MAX + 1 tiles, numbered from 0. One
    // such set must still fit, while six copies must be refused.
    for (int t = 0; t <= RECORDED_TILE_MAX; ++t)
        big.tiles.push_back({t, {1, 1, 1, 1, 1, 1, 1, 1}});
    std::vector<datafile_property> properties;
    std::string problem;
    EXPECT_TRUE(terrain_record_properties({}, {big}, properties, problem)) << problem;
    properties.clear();
    EXPECT_FALSE(terrain_record_properties({}, std::vector<wang_set>(6, big), properties, problem));
    EXPECT_EQ(problem, "the terrain sets take more than the datafile can keep on its first object");
}

// ---------------------------------------------------------------- where each datafile is read from

namespace {

// A folder's files, each made empty (a name ending in '/' a folder), and
// which file each datafile is then read from: its path, or "none: " and where it was looked for.
struct place_case {
    const char *name;
    std::string level;  // named on the command line, "" for none
    std::vector<std::string> files;
    std::string tiles, art;
};
NAMED_ROW_PRINTER(place_case)

class datafile_places : public temp_folder, public ::testing::WithParamInterface<place_case> {};

// The order matters: the first folder that holds the file wins, and messages name the folders in
// this order.
const std::vector<std::string> PROGRAM_FOLDERS = {"install", "build"};  // the install's, then the build tree's

std::string found(const datafile_place &place) { return place.path.empty() ? "none: " + place.missing : place.path; }

}  // namespace

TEST_P(datafile_places, the_first_place_holding_the_file)
{
    namespace fs = std::filesystem;
    for (const std::string &file : GetParam().files) {
        // A bare name such as "tile.dat" has no parent to make. For a name ending in '/' the
        // parent path is the folder itself, so it exists already when create_directory is reached,
        // which is then no error.
        if (fs::path(file).has_parent_path())
            fs::create_directories(fs::path(file).parent_path());
        if (file.back() == '/')
            fs::create_directory(file);
        else
            write_bytes(file, {});
    }
    EXPECT_EQ(found(tiles_place(GetParam().level, PROGRAM_FOLDERS)), GetParam().tiles);
    // The art is looked for without regard to the level, so a tesar.dat beside the level, as in
    // "then the current folder", is not found.
    EXPECT_EQ(found(editor_art_place(PROGRAM_FOLDERS)), GetParam().art);
}

// With no level named, tile.dat is the answer even though only install/tile.dat exists. A folder
// called tile.dat beside the level is still chosen over the file in the current folder, so the
// search does not go quietly on to other tiles.
INSTANTIATE_TEST_SUITE_P(rows, datafile_places, ::testing::Values(
    place_case{"no level named: this folder's tiles only", "", {"install/tile.dat", "tesar.dat"}, "tile.dat",
               "tesar.dat"},
    place_case{"the level's folder first", "A/l.map", {"A/tile.dat", "tile.dat", "install/tile.dat"}, "A/tile.dat",
               "none: there is no tesar.dat in the current folder or in the program's data (install or build)"},
    place_case{"then the current folder", "A/l.map", {"tile.dat", "install/tile.dat", "A/tesar.dat"}, "tile.dat",
               "none: there is no tesar.dat in the current folder or in the program's data (install or build)"},
    place_case{"then the install's", "A/l.map", {"install/tile.dat", "build/tile.dat", "install/tesar.dat"},
               "install/tile.dat", "install/tesar.dat"},
    place_case{"then the build tree's", "/no/such/folder/l.map", {"build/tile.dat", "build/tesar.dat"},
               "build/tile.dat", "build/tesar.dat"},
    place_case{"a level in this folder", "./l.map", {"build/tile.dat", "tesar.dat", "build/tesar.dat"},
               "build/tile.dat", "tesar.dat"},
    place_case{"a folder in the level's tile.dat is not passed over", "A/l.map", {"A/tile.dat/", "tile.dat"},
               "A/tile.dat", "none: there is no tesar.dat in the current folder or in the program's data (install or build)"},
    place_case{"nowhere", "A/l.map", {"A/", "install/", "build/"},
               "none: there is no tile.dat beside the level (in A), in the current folder or in the program's data (install or build)",
               "none: there is no tesar.dat in the current folder or in the program's data (install or build)"}),
    row_name());
