// Datafiles built byte by byte for the tests: a small writer of the
// library's format, and a table of damaged and hostile files, one class
// of damage a row, with what the check must say of each.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hostile {

using bytes = std::vector<uint8_t>;

bytes be32(int64_t v);
bytes join(const std::vector<bytes> &parts);
bytes text(const std::string &s);

// LZSS of only literal tokens, as valid as the packer's own output.
bytes literal_lzss(const bytes &plain);
// A 40 x 40 bitmap of one 16-bit colour, plain and packed with overlapping matches.
bytes flat_tile(uint16_t colour);
bytes flat_tile_lzss(uint16_t colour);

bytes bitmap_body(int depth, int w, int h);      // head and a pattern of pixels
bytes property(const std::string &id, const std::string &value);
bytes chunk(const std::string &type, const bytes &body);         // sizes honest
bytes packed_chunk(const std::string &type, const bytes &packed, size_t unpacked_size);
bytes raw_chunk(const std::string &type, int64_t stored, int64_t data, const bytes &body);
bytes objects(int64_t count, const std::vector<bytes> &list);    // a count, then the objects
bytes unpacked_file(const bytes &contents);      // "slh." "ALL." contents
bytes packed_file(const bytes &contents);        // "slh!" and the LZSS of "ALL." contents

// Two good 40 x 40 16-bit tiles, each with a name.
bytes good_tiles();

struct datafile_case {
    std::string name;
    bytes content;
    std::string problem;  // a part of what the check says; empty if it must accept the file
};

// Every class of damage, and good files beside them.
std::vector<datafile_case> datafile_cases();

}  // namespace hostile
