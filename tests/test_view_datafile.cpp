// The datafile check before the library's loader: a table of damaged and
// hostile files, each refused with what is wrong or, if accepted, loaded
// by the library's own loader with the objects the check saw; files that
// are no regular files; and real datafiles, ours and the dat utility's.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/hostile_datafiles.h"
#include "tests/named_rows.h"
#include "tests/temp_folder.h"
#include "tests/test_support.h"
#include "datafile/datafile_load.h"
#include "datafile/datafile_scan.h"
#include "view/frame_state.h"
#include "view/tile_image.h"

namespace hostile {
NAMED_ROW_PRINTER(datafile_case)
}

namespace {

// The loaded objects are the ones the check read, in order.
void expect_same_objects(const DATAFILE *loaded, const std::vector<datafile_object> &seen)
{
    size_t n = 0;
    for (; loaded[n].type != DAT_END && n < seen.size(); ++n) {
        EXPECT_EQ(uint32_t(loaded[n].type), seen[n].type) << "object " << n;
        if (loaded[n].type == DAT_BITMAP) {
            const BITMAP *bmp = static_cast<const BITMAP *>(loaded[n].dat);
            EXPECT_EQ(bmp->w, seen[n].width) << "object " << n;
            EXPECT_EQ(bmp->h, seen[n].height) << "object " << n;
        }
    }
    EXPECT_EQ(loaded[n].type, DAT_END);
    EXPECT_EQ(n, seen.size());
}

DATAFILE *load_or_explain(const bytes &content)
{
    start_allegro_without_display();
    std::string problem;
    DATAFILE *loaded = load_checked_bytes(content, problem);
    EXPECT_NE(loaded, nullptr) << problem;
    return loaded;
}

}  // namespace

class datafile_scan_table : public ::testing::TestWithParam<hostile::datafile_case> {};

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

INSTANTIATE_TEST_SUITE_P(rows, datafile_scan_table, ::testing::ValuesIn(hostile::datafile_cases()), row_name{});

TEST(datafile_scan, PackedMatchesUnpackAsTheLibraryDoes)
{
    using namespace hostile;
    const bytes file = unpacked_file(objects(2, {chunk("BMP ", flat_tile(0x1234)),
                                                 packed_chunk("BMP ", flat_tile_lzss(0x1234), flat_tile(0x1234).size())}));
    DATAFILE *loaded = load_or_explain(file);
    ASSERT_NE(loaded, nullptr);
    BITMAP *plain = static_cast<BITMAP *>(loaded[0].dat), *packed = static_cast<BITMAP *>(loaded[1].dat);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(_getpixel16(packed, x, y), _getpixel16(plain, 0, 0)) << x << "," << y;
    unload_datafile(loaded);
}

// Tiles that pass the check but cannot be drawn keep the placeholder.
class accepted_but_unusable : public ::testing::Test {
protected:
    void TearDown() override { prepare_tile_images(tiles_data); }
};

TEST_F(accepted_but_unusable, ObjectsThatAreNoTilesDrawThePlaceholder)
{
    using namespace hostile;
    const bytes file = unpacked_file(objects(4, {chunk("BMP ", bitmap_body(16, 40, 40)), chunk("FILE", objects(0, {})),
                                                 chunk("DATA", text("text")), chunk("BMP ", bitmap_body(16, 3, 2))}));
    DATAFILE *loaded = load_or_explain(file);
    ASSERT_NE(loaded, nullptr);
    prepare_tile_images(loaded);
    BITMAP *placeholder = tile_image(-1);
    EXPECT_NE(tile_image(0), placeholder);
    for (int tile = 1; tile < 4; ++tile)
        EXPECT_EQ(tile_image(tile), placeholder) << "tile " << tile;
    prepare_tile_images(tiles_data);
    unload_datafile(loaded);
}

// What is at a datafile's name when it is no regular file.
struct file_kind_case {
    const char *name;
    void (*make)(const std::string &path);
    const char *problem;
};
NAMED_ROW_PRINTER(file_kind_case)

class datafile_file_kinds : public temp_folder, public ::testing::WithParamInterface<file_kind_case> {};

TEST_P(datafile_file_kinds, RefusedWithoutReadingOrBlocking)
{
    GetParam().make("tile.dat");
    start_allegro_without_display();
    std::string problem;
    EXPECT_EQ(load_checked_datafile("tile.dat", problem), nullptr);
    EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
}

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
        int n = 0;
        for (; plain[n].type != DAT_END; ++n) {
            ASSERT_EQ(checked[n].type, plain[n].type) << name << " object " << n;
            BITMAP *a = static_cast<BITMAP *>(checked[n].dat), *b = static_cast<BITMAP *>(plain[n].dat);
            ASSERT_TRUE(a->w == b->w && a->h == b->h) << name << " object " << n;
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
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        start_allegro_without_display();
        std::string problem;
        _exit(load_checked_datafile(std::string(TESSARN_DATA_DIR) + "/tile.dat", problem) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Files the library's own dat utility packs, at each of its compressions and nested.
class dat_utility_files : public temp_folder {
protected:
    void SetUp() override
    {
        temp_folder::SetUp();
        start_allegro_without_display();
        ASSERT_EQ(mkdir("sub", 0755), 0);
        for (const char *bmp : {"a.bmp", "sub/b.bmp"}) {
            BITMAP *image = create_bitmap_ex(16, 5, 3);
            clear_to_color(image, 0x7bef);
            PALETTE palette;
            get_palette(palette);
            ASSERT_EQ(save_bitmap(bmp, image, palette), 0);
            destroy_bitmap(image);
        }
    }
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
        const bytes file = read_bytes(out);
        const datafile_scan scan = scan_datafile(file.data(), file.size());
        ASSERT_TRUE(scan.ok) << level << ": " << scan.problem;
        ASSERT_GE(scan.objects.size(), 2u) << level << ": the bitmap and the nested datafile";
        DATAFILE *loaded = load_or_explain(file);
        ASSERT_NE(loaded, nullptr) << level;
        expect_same_objects(loaded, scan.objects);
        unload_datafile(loaded);
    }
}
