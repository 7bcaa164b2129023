// Writing 8-bit PNG files, RGB or indexed: the picture is made one row at
// a time and the compressed file streamed through the safe write, so
// neither its pixels nor the file ever sit whole in memory.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct rgb8 {
    uint8_t r, g, b;
};

// A 5-6-5 pixel value as 8-bit RGB, each channel stretched to 0..255.
rgb8 rgb_from_565(unsigned value);

// How a picture is packed: zlib's level and the row filter. The figures
// behind each choice are in the README's Performance section.
struct png_packing {
    int level;       // zlib's, 1 (fastest) to 9 (smallest)
    bool up_filter;  // each row stored as its difference from the row above; else as it is
};
// Fast deflate without row filters: tileset images, and render --fast.
constexpr png_packing PACK_FAST = {1, false};
// A map's picture in RGB: the row above is where the same tile's pixels are.
constexpr png_packing PACK_RGB_SMALL = {6, true};
// A map's picture by palette: repeated tiles are repeated bytes, which
// filtering would only hide.
constexpr png_packing PACK_INDEXED_SMALL = {6, false};

constexpr size_t PNG_PALETTE_MAX = 256;  // colours an 8-bit indexed PNG holds

// Fills row y of the picture: w pixels of 3 bytes (RGB) or of 1 (an index
// into the palette).
using png_row_fn = std::function<void(int y, uint8_t *row)>;

// Writes a w x h RGB picture through the safe write; on failure the old
// file at path stays whole and error names the file and what failed.
bool write_png_rgb(const std::string &path, int w, int h, const png_row_fn &row, std::string &error,
                   png_packing packing = PACK_FAST);
// The same for a picture of at most PNG_PALETTE_MAX colours, each row
// their indices into palette.
bool write_png_indexed(const std::string &path, int w, int h, const std::vector<rgb8> &palette,
                       const png_row_fn &row, png_packing packing, std::string &error);
