// The notice box of the map file operations as the editor must draw it
// from the default tesar.dat, for the end-to-end tests that catch it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace notice_box {

constexpr int X = 300, Y = 230, W = 118, H = 40;  // the box in frame pixels

// The box with the text's black shadow one pixel right of and below the
// light text, row by row; empty when the datafile cannot be read.
std::vector<uint16_t> expected(const std::string &text);

}  // namespace notice_box
