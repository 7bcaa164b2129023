// The fast loader of the tile datafile, and its opening with each bitmap
// made when asked for (as tessarn-map draws tiles), against the library's
// own loader: every object of the same type and size, every bitmap the
// same in every pixel, on the datafiles the fuzzers accept, the good files
// of the hostile table, the default tiles and generated tilesets of 1, 52
// and 65536 tiles; and every file of the hostile table refused by both for
// the same reason.
#include <dirent.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "tests/hostile_datafiles.h"
#include "tests/named_rows.h"
#include "tests/temp_folder.h"
#include "tests/test_support.h"
#include "datafile/datafile_load.h"
#include "datafile/tile_datafile_load.h"

namespace {

struct tile_file_case {
    std::string name;
    std::function<bytes()> make;
};
NAMED_ROW_PRINTER(tile_file_case)

// Tile n's pixel i: every tile and place its own, all 16 bits used.
bytes tile_object(int n)
{
    bytes body = hostile::join({{0, 16, 0, 40, 0, 40}});
    for (int i = 0; i < 40 * 40; ++i) {
        const uint16_t c = uint16_t(n * 7919 + i * 31);
        body.push_back(uint8_t(c));
        body.push_back(uint8_t(c >> 8));
    }
    char name[16];
    std::snprintf(name, sizeof name, "TILE_%05d", n);
    return hostile::join({hostile::property("NAME", name), hostile::chunk("BMP ", body)});
}

bytes tileset(int count)
{
    std::vector<bytes> list;
    for (int n = 0; n < count; ++n)
        list.push_back(tile_object(n));
    return hostile::unpacked_file(hostile::objects(count, list));
}

std::vector<tile_file_case> cases()
{
    std::vector<tile_file_case> all;
    for (int count : {1, 52, 65536})
        all.push_back({"tileset of " + std::to_string(count), [count] { return tileset(count); }});
    all.push_back({"the default tiles", [] { return read_bytes(TESSARN_DATA_DIR "/tile.dat"); }});
    for (const hostile::datafile_case &row : hostile::datafile_cases())
        if (row.problem.empty())
            all.push_back({"hostile " + row.name, [content = row.content] { return content; }});
    if (DIR *dir = opendir(TESSARN_DATAFILE_SEEDS)) {
        while (const dirent *entry = readdir(dir))
            if (entry->d_name[0] != '.') {
                const std::string path = std::string(TESSARN_DATAFILE_SEEDS) + "/" + entry->d_name;
                all.push_back({std::string("seed ") + entry->d_name, [path] { return read_bytes(path); }});
            }
        closedir(dir);
    }
    return all;
}

void expect_same_bitmap(const BITMAP *fast, const BITMAP *library, size_t n)
{
    ASSERT_EQ(fast->w, library->w) << "object " << n;
    ASSERT_EQ(fast->h, library->h) << "object " << n;
    ASSERT_EQ(bitmap_color_depth(const_cast<BITMAP *>(fast)), bitmap_color_depth(const_cast<BITMAP *>(library)));
    const int depth = bitmap_color_depth(const_cast<BITMAP *>(fast));
    const size_t row_bytes = size_t(fast->w) * size_t((depth + 7) / 8);
    for (int y = 0; y < fast->h; ++y)
        ASSERT_EQ(std::memcmp(fast->line[y], library->line[y], row_bytes), 0) << "object " << n << " row " << y;
}

void expect_same_datafile(const DATAFILE *fast, const DATAFILE *library)
{
    size_t n = 0;
    for (; library[n].type != DAT_END; ++n) {
        ASSERT_EQ(fast[n].type, library[n].type) << "object " << n;
        EXPECT_EQ(fast[n].size, library[n].size) << "object " << n;
        if (library[n].type == DAT_BITMAP)
            expect_same_bitmap(static_cast<const BITMAP *>(fast[n].dat), static_cast<const BITMAP *>(library[n].dat), n);
    }
    EXPECT_EQ(fast[n].type, DAT_END);
}

// Each object of the opened file as it describes it, and its bitmap as made on demand.
void expect_same_opened(tile_datafile &opened, const DATAFILE *library)
{
    size_t n = 0;
    for (; library[n].type != DAT_END; ++n) {
        ASSERT_LT(n, opened.objects.size());
        ASSERT_EQ(opened.objects[n].type, uint32_t(library[n].type)) << "object " << n;
        std::string problem;
        BITMAP *made = tile_datafile_bitmap(opened, n, problem);
        ASSERT_TRUE(problem.empty()) << problem;
        if (library[n].type != DAT_BITMAP)
            continue;
        const BITMAP *theirs = static_cast<const BITMAP *>(library[n].dat);
        ASSERT_NE(made, nullptr) << "object " << n;
        EXPECT_EQ(opened.objects[n].width, theirs->w) << "object " << n;
        EXPECT_EQ(opened.objects[n].depth, bitmap_color_depth(const_cast<BITMAP *>(theirs))) << "object " << n;
        expect_same_bitmap(made, theirs, n);
        forget_tile_datafile_bitmap(opened, n);
    }
    EXPECT_EQ(opened.objects.size(), n);
}

}  // namespace

class tile_loader : public temp_folder, public ::testing::WithParamInterface<tile_file_case> {};

TEST_P(tile_loader, GivesTheLibrarysBitmaps)
{
    start_allegro_without_display();
    const bytes content = GetParam().make();
    write_bytes("tile.dat", content);
    std::string library_problem, fast_problem;
    DATAFILE *library = load_checked_bytes(content, library_problem);
    std::vector<datafile_property> fast_properties;
    DATAFILE *fast = load_checked_tiles("tile.dat", fast_problem, &fast_properties);
    ASSERT_EQ(fast != nullptr, library != nullptr) << library_problem << " / " << fast_problem;
    tile_datafile opened;
    std::string opened_problem;
    ASSERT_EQ(open_tile_datafile("tile.dat", opened, opened_problem), library != nullptr) << opened_problem;
    if (library) {
        expect_same_datafile(fast, library);
        expect_same_opened(opened, library);
        ASSERT_EQ(opened.first_properties.size(), fast_properties.size());
        for (size_t p = 0; p < fast_properties.size(); ++p)
            EXPECT_TRUE(opened.first_properties[p].id == fast_properties[p].id &&
                        opened.first_properties[p].text == fast_properties[p].text) << "property " << p;
        unload_datafile(library);
        unload_datafile(fast);
    } else {
        EXPECT_EQ(fast_problem, "tile.dat: " + library_problem);
        EXPECT_EQ(opened_problem, fast_problem);
    }
    close_tile_datafile(opened);
}

INSTANTIATE_TEST_SUITE_P(rows, tile_loader, ::testing::ValuesIn(cases()), row_name{});

class tile_refusal : public temp_folder, public ::testing::WithParamInterface<hostile::datafile_case> {};

// The opening reads the file forward through a window, the fast loader
// holds it whole: a refusal must say the same either way.
TEST_P(tile_refusal, SaysWhatTheFastLoaderSays)
{
    start_allegro_without_display();
    write_bytes("tile.dat", GetParam().content);
    std::string fast_problem, opened_problem;
    DATAFILE *fast = load_checked_tiles("tile.dat", fast_problem);
    tile_datafile opened;
    EXPECT_EQ(open_tile_datafile("tile.dat", opened, opened_problem), fast != nullptr);
    EXPECT_EQ(opened_problem, fast_problem);
    if (fast)
        unload_datafile(fast);
    close_tile_datafile(opened);
}

INSTANTIATE_TEST_SUITE_P(rows, tile_refusal, ::testing::ValuesIn(hostile::datafile_cases()), row_name{});

// A file cut short after it was opened has no pixels left for its later
// tiles: asked for, they come with the reason instead.
TEST_F(temp_folder, AFileCutShortWhileOpenGivesItsLaterTilesWithTheReason)
{
    start_allegro_without_display();
    write_bytes("tile.dat", tileset(3));
    tile_datafile opened;
    std::string problem;
    ASSERT_TRUE(open_tile_datafile("tile.dat", opened, problem)) << problem;
    ASSERT_EQ(truncate("tile.dat", off_t(opened.objects[1].pixels_at)), 0);
    EXPECT_NE(tile_datafile_bitmap(opened, 0, problem), nullptr);
    EXPECT_EQ(tile_datafile_bitmap(opened, 2, problem), nullptr);
    EXPECT_EQ(problem, "tile.dat: object 2: its pixels are gone; the file was cut short while in use");
    close_tile_datafile(opened);
}

TEST_F(temp_folder, TileLoaderRefusesAsTheCheckDoes)
{
    start_allegro_without_display();
    bytes cut = tileset(2);
    cut.resize(cut.size() - 1);
    write_bytes("tile.dat", cut);
    std::string problem;
    EXPECT_EQ(load_checked_tiles("tile.dat", problem), nullptr);
    EXPECT_NE(problem.find("tile.dat: "), std::string::npos) << problem;
    EXPECT_EQ(load_checked_tiles("missing.dat", problem), nullptr);
    EXPECT_NE(problem.find("missing.dat cannot be opened"), std::string::npos) << problem;
}
