// The level's file: the map file record for a plain level, byte for byte,
// and the level record for every other, read back whole; and the records
// it refuses, with their reasons, leaving the level as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "map/level_file.h"
#include "map/level_record.h"
#include "map/map_record.h"
#include "tests/level_fixtures.h"
#include "tests/map_fixtures.h"
#include "tests/named_rows.h"

namespace {

// Each row holds a plain function pointer that builds its level. A lambda without captures
// converts to one, so a level is built only when its row runs, not when the table is set up.
struct shape_case {
    const char *name;
    level (*make)();
};
NAMED_ROW_PRINTER(shape_case)

const shape_case SHAPES[] = {
    {"one cell", [] { return make_level(1, 1, 1, tile_cell(9)); }},
    {"a side-scroller 400 x 30", [] {
         level lv = make_level(400, 30);
         spread(lv);
         return lv;
     }},
    {"three layers with empty and flipped cells", [] {
         level lv = make_level(40, 30, 3, tile_cell(2));
         lv.layers[1].cells[5] = tile_cell(70) | FLIP_H | FLIP_D;
         // Cell 1199 is the last of a 40 x 30 layer (40 * 30 = 1200), and 65535 is the largest
         // number 16 bits hold, so both ends are tried with a flip bit set on top.
         lv.layers[2].cells[1199] = tile_cell(65535) | FLIP_V;
         lv.layers[2].hidden = true;
         // The three escaped bytes are one UTF-8 character, so the name must come back by its
         // bytes and not only as ASCII.
         lv.layers[1].name = "Fringe \xe2\x98\x85";
         level_rebuilt(lv);
         return lv;
     }},
    {"objects", [] { return with_objects(make_level(20, 20, 2)); }},
    {"100 x 100 with a second layer", [] { return make_level(100, 100, 2); }},
    {"100 x 100 with one empty cell", [] {
         // Starts from a plain level and empties one cell. That alone must be enough to make the
         // encoder leave the map file record for the level record.
         level lv = plain_start_level();
         lv.layers[0].cells[42] = CELL_EMPTY;
         level_rebuilt(lv);
         return lv;
     }},
    {"the largest side, 4096 x 1 in 8 layers", [] { return make_level(4096, 1, 8); }},
};

class level_file_shapes : public ::testing::TestWithParam<shape_case> {};

TEST_P(level_file_shapes, come_back_whole_from_the_level_record)
{
    // Built once and kept const, so the level compared at the end is exactly the one that was
    // encoded.
    const level lv = GetParam().make();
    const std::vector<uint8_t> bytes = encode_level_file(lv);
    ASSERT_TRUE(is_level_record(bytes.data(), bytes.size())) << "only a plain level takes the map file record";
    // The vector is a temporary that lives until the whole expression ends, so the pointer taken
    // from it stays good throughout the call.
    EXPECT_NE(decode_map_record(bytes.data(), bytes.size(), std::vector<uint16_t>(MAP_RECORD_CELLS).data()),
              map_read_result::ok)
        << "a program that knows only the map file refuses it";
    level back;
    std::string why;
    ASSERT_EQ(decode_level_file(bytes.data(), bytes.size(), back, &why), map_read_result::ok) << why;
    expect_same_level(back, lv);
}

INSTANTIATE_TEST_SUITE_P(rows, level_file_shapes, ::testing::ValuesIn(SHAPES), row_name());

TEST(level_file, a_plain_level_is_the_map_file_record_byte_for_byte)
{
    // The level stays plain although its cells differ: only their values are replaced, each with a
    // 16-bit number that carries no flip bits.
    level lv = plain_start_level();
    const std::vector<uint16_t> cells = spread_cells();
    for (int i = 0; i < MAP_RECORD_CELLS; ++i)
        lv.layers[0].cells[i] = cells[i];
    lv.layers[0].hidden = true;  // the view's choice, not the file's
    level_rebuilt(lv);
    EXPECT_EQ(encode_level_file(lv), record_bytes(cells));
    level back;
    ASSERT_EQ(decode_level_file(record_bytes(cells).data(), MAP_RECORD_SIZE, back), map_read_result::ok);
    // Only the cells are compared, as the layer was hidden before encoding and the record does not
    // carry that.
    EXPECT_EQ(back.layers[0].cells, lv.layers[0].cells);
}

TEST(level_file, a_level_of_like_cells_is_stored_in_runs_and_a_noisy_one_is_not)
{
    // 2048 x 2048 x 4 is 16,777,216 cells, and the limit of 1 << 20 is 1,048,576 bytes: less than
    // one byte for sixteen cells, which only a packed body can reach.
    const level flat = make_level(2048, 2048, 4);
    EXPECT_LT(encode_level_file(flat).size(), size_t(1) << 20) << "16 MiB of like cells take a few runs";
    level noisy = make_level(300, 300);
    uint32_t x = 12345;
    // A fixed seed gives the same noise on each run. The product wraps at 32 bits, which is well
    // defined for unsigned numbers, and the shift keeps the upper half, a tile from 0 to 65535.
    // Neighbours are then rarely alike, so runs would gain nothing.
    for (cell_t &c : noisy.layers[0].cells)
        c = tile_cell(int((x = x * 1103515245 + 12345) >> 16));
    level_rebuilt(noisy);
    const std::vector<uint8_t> bytes = encode_level_file(noisy);
    // Four bytes for each of the 90,000 cells make 360,000; beyond the head, only 16 bytes more
    // are allowed.
    EXPECT_LE(bytes.size(), size_t(LEVEL_RECORD_HEAD) + 300 * 300 * 4 + 16) << "stored as it is when runs do not pay";
    level back;
    ASSERT_EQ(decode_level_file(bytes.data(), bytes.size(), back), map_read_result::ok);
    EXPECT_EQ(back.layers[0].cells, noisy.layers[0].cells);
}

// A row spoils a good record in place and names a piece of text the reason must contain.
struct refusal_case {
    const char *name;
    void (*spoil)(std::vector<uint8_t> &bytes);
    const char *says;  // a part of the reason
};
NAMED_ROW_PRINTER(refusal_case)

void put32_at(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    // Writes the low byte first: 4097, which is 0x1001, becomes 01 10 00 00. The four bytes from
    // the offset on must already exist, as the vector is not grown.
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// Each row changes one thing in an otherwise good record, so the reason given must come from that
// change. The offsets patched here hold the form at 16, the width at 20, the height at 24 and the
// layers at 28.
const refusal_case REFUSALS[] = {
    {"cut inside the head", [](std::vector<uint8_t> &b) { b.resize(40); }, "cut short"},
    {"cut inside the body", [](std::vector<uint8_t> &b) { b.resize(b.size() - 3); }, "cut short"},
    {"bytes after the end", [](std::vector<uint8_t> &b) { b.push_back(0); }, "bytes after its end"},
    {"a damaged byte of the body", [](std::vector<uint8_t> &b) { b[b.size() / 2] ^= 0x40; }, ""},
    {"a form of the future", [](std::vector<uint8_t> &b) { put32_at(b, 16, 2); }, "form 2"},
    {"wider than any level", [](std::vector<uint8_t> &b) { put32_at(b, 20, 4097); }, "4097 x"},
    {"more cells than any level", [](std::vector<uint8_t> &b) {
         // Each side is within its limit and two layers are allowed, so only the total of 4096 *
         // 4096 * 2 = 33,554,432 cells can be what is refused.
         put32_at(b, 20, 4096);
         put32_at(b, 24, 4096);
         put32_at(b, 28, 2);
     }, "in 2 layers"},
    {"no layer", [](std::vector<uint8_t> &b) { put32_at(b, 28, 0); }, "in 0 layers"},
    {"a body claiming gigabytes", [](std::vector<uint8_t> &b) { put32_at(b, 52, 1); }, "memory"},
    {"a head of no cell size", [](std::vector<uint8_t> &b) { put32_at(b, 36, 0); }, "damaged"},
};

class level_file_refusals : public ::testing::TestWithParam<refusal_case> {};

TEST_P(level_file_refusals, say_why_and_leave_the_level_as_it_was)
{
    std::vector<uint8_t> bytes = encode_level_file(with_objects(make_level(30, 20, 3)));
    GetParam().spoil(bytes);
    // Differs from the encoded 30 x 20 level in size, layers and tile, so anything a failed read
    // had already written into it would show in the comparison.
    level lv = make_level(5, 5, 1, tile_cell(4));
    const level before = lv;
    std::string why;
    EXPECT_EQ(decode_level_file(bytes.data(), bytes.size(), lv, &why), map_read_result::damaged);
    EXPECT_NE(why.find(GetParam().says), std::string::npos) << why;
    EXPECT_FALSE(why.empty());
    expect_same_level(lv, before);
}

INSTANTIATE_TEST_SUITE_P(rows, level_file_refusals, ::testing::ValuesIn(REFUSALS), row_name());

}  // namespace
