// The PNG writer on its own: pictures cut into bands and deflated by
// several threads must read back, through libpng and through zlib's own
// check of the stream, as exactly the pixels given, with every row filter,
// in bands of any length and in a single band.
#include <unistd.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/named_rows.h"
#include "tests/png_files.h"
#include "tools/tessarn_map/png_write.h"

namespace {

const std::string SCRATCH = "/tmp/tessarn_test_png_write." + std::to_string(getpid()) + ".png";
constexpr size_t PNG_SIGNATURE_BYTES = 8;
constexpr size_t CHUNK_FRAME_BYTES = 12;  // length, type and CRC around a chunk's bytes

// Gradients, flat patches and a scatter of noise, so that each filter has
// rows it wins and a wrong prediction changes bytes.
rgb8 colour_at(int x, int y)
{
    const unsigned noise = (unsigned(x) * 2654435761u) ^ (unsigned(y) * 40503u);
    const uint8_t patch = ((x / 4 + y / 4) & 1) * 40;
    if ((x / 16 + y / 8) % 5 == 0)
        return {uint8_t(noise >> 24), uint8_t(noise >> 16), uint8_t(noise >> 8)};
    return {uint8_t(x * 3 + y + patch), uint8_t((x ^ y) * 5), uint8_t(y * 7 - patch)};
}

constexpr int PALETTE_COLOURS = 200;

std::vector<rgb8> test_palette()
{
    std::vector<rgb8> palette;
    for (int i = 0; i < PALETTE_COLOURS; ++i)
        palette.push_back(colour_at(i * 13, i * 7));
    return palette;
}

int index_at(int x, int y) { return (x / 4 + y / 3 * 5 + x * y % 7) % PALETTE_COLOURS; }

struct band_case {
    const char *name;
    int w, h;
    bool indexed;
    png_packing packing;
};
NAMED_ROW_PRINTER(band_case)

constexpr png_packing level_1(png_filter filter) { return {1, Z_DEFAULT_STRATEGY, filter}; }

// A band is about a mebibyte of rows: 349 rows of 1000 RGB pixels, a row
// if it takes more than half that.
const band_case BAND_CASES[] = {
    {"no filter, one band", 300, 200, false, level_1(png_filter::none)},
    {"sub, one band", 300, 200, false, level_1(png_filter::sub)},
    {"up, one band", 300, 200, false, level_1(png_filter::up)},
    {"average, one band", 300, 200, false, level_1(png_filter::average)},
    {"Paeth, one band", 300, 200, false, level_1(png_filter::paeth)},
    {"adaptive, one band", 300, 200, false, PACK_SMALL},
    {"adaptive by palette, one band", 300, 200, true, PACK_SMALL},
    {"one pixel", 1, 1, false, PACK_SMALL},
    {"one pixel by palette", 1, 1, true, PACK_SMALL},
    {"one column", 1, 50, false, level_1(png_filter::paeth)},
    {"ten bands, more than threads, the last short", 1000, 9 * 349 + 100, false, PACK_SMALL},
    {"bands of one row each", 600000, 3, true, level_1(png_filter::paeth)},
};

class BandedPng : public ::testing::TestWithParam<band_case> {
  protected:
    void TearDown() override { std::remove(SCRATCH.c_str()); }
};

std::vector<uint8_t> file_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t be32(const uint8_t *at) { return uint32_t(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3]; }

// Every IDAT chunk's bytes joined: the one zlib stream of the filtered rows.
std::vector<uint8_t> idat_stream(const std::vector<uint8_t> &file)
{
    std::vector<uint8_t> stream;
    for (size_t at = PNG_SIGNATURE_BYTES; at + CHUNK_FRAME_BYTES <= file.size();) {
        const size_t size = be32(&file[at]);
        if (std::string(file.begin() + long(at) + 4, file.begin() + long(at) + 8) == "IDAT")
            stream.insert(stream.end(), file.begin() + long(at) + 8, file.begin() + long(at + 8 + size));
        at += size + CHUNK_FRAME_BYTES;
    }
    return stream;
}

TEST_P(BandedPng, ReadsBackAsThePixelsGiven)
{
    const band_case &c = GetParam();
    const std::vector<rgb8> palette = test_palette();
    std::string error;
    const bool written =
        c.indexed
            ? write_png_indexed(
                  SCRATCH, c.w, c.h, palette,
                  [&](int y, uint8_t *row) {
                      for (int x = 0; x < c.w; ++x)
                          row[x] = uint8_t(index_at(x, y));
                  },
                  c.packing, error)
            : write_png_rgb(
                  SCRATCH, c.w, c.h,
                  [&](int y, uint8_t *row) {
                      for (int x = 0; x < c.w; ++x, row += 3) {
                          const rgb8 px = colour_at(x, y);
                          row[0] = px.r, row[1] = px.g, row[2] = px.b;
                      }
                  },
                  error, c.packing);
    ASSERT_TRUE(written) << error;

    // zlib checks the stream's end and its adler32 over every row.
    const std::vector<uint8_t> stream = idat_stream(file_bytes(SCRATCH));
    std::vector<uint8_t> rows(size_t(c.h) * (size_t(c.w) * (c.indexed ? 1 : 3) + 1));
    uLongf unpacked = rows.size();
    ASSERT_EQ(uncompress(rows.data(), &unpacked, stream.data(), stream.size()), Z_OK);
    EXPECT_EQ(unpacked, rows.size());

    picture pic;
    ASSERT_TRUE(read_png(SCRATCH, pic));
    ASSERT_EQ(pic.w, c.w);
    ASSERT_EQ(pic.h, c.h);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const rgb8 want = c.indexed ? palette[index_at(x, y)] : colour_at(x, y);
            ASSERT_EQ(pic.at(x, y), (rgb{want.r, want.g, want.b})) << "pixel " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Each, BandedPng, ::testing::ValuesIn(BAND_CASES), row_name());

TEST(PngWrite, RefusesAPictureWithoutPixelsAndLeavesNoFile)
{
    std::string error;
    EXPECT_FALSE(write_png_rgb(SCRATCH, 40, 0, [](int, uint8_t *) {}, error, PACK_SMALL));
    EXPECT_NE(error.find(SCRATCH), std::string::npos) << error;
    EXPECT_NE(error.find("40 x 0"), std::string::npos) << error;
    EXPECT_NE(access(SCRATCH.c_str(), F_OK), 0);
}

}  // namespace
