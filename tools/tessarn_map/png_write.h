// Writing 8-bit PNG files, RGB or indexed: the picture is made one row at
// a time, deflated a band of rows per thread, and the file streamed
// through the safe write, so neither its pixels nor the file ever sit
// whole in memory.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct rgb8 {
    uint8_t r, g, b;
};

// A 5-6-5 pixel value as 8-bit RGB, each channel stretched to 0..255.
rgb8 rgb_from_565(unsigned value);

// PNG's row filters, by their numbers in the file: what each row is stored
// as, before it is deflated.
enum class png_filter : uint8_t {
    none = 0,      // the row as it is
    sub = 1,       // each byte less the one a pixel to its left
    up = 2,        // each byte less the one above it
    average = 3,   // each byte less the mean of those left and above
    paeth = 4,     // each byte less the one of left, above and above-left nearest their gradient
    adaptive = 5,  // no filter of the file's: each row the one above whose bytes sum smallest, as libpng picks
};

// How a picture is packed: zlib's level and strategy and the row filter.
// The figures behind each choice are in the README's Performance section.
struct png_packing {
    int level;          // zlib's, 1 (fastest) to 9 (smallest)
    int strategy;       // zlib's: Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE
    png_filter filter;  // the filter of every row, or adaptive
};
// Fast deflate without row filters: tileset images, and render --fast.
constexpr png_packing PACK_FAST = {1, Z_DEFAULT_STRATEGY, png_filter::none};
// A map's picture, by palette or in RGB: each row filtered as libpng
// would, and zlib's default level, which the threads make affordable.
constexpr png_packing PACK_SMALL = {6, Z_DEFAULT_STRATEGY, png_filter::adaptive};

constexpr size_t PNG_PALETTE_MAX = 256;  // colours an 8-bit indexed PNG holds

// Fills row y of the picture: w pixels of 3 bytes (RGB) or of 1 (an index
// into the palette).
using png_row_fn = std::function<void(int y, uint8_t *row)>;

// Writes a w x h RGB picture through the safe write; on failure the old
// file at path stays whole and error names the file and what failed.
bool write_png_rgb(const std::string &path, int w, int h, const png_row_fn &row, std::string &error,
                   png_packing packing = PACK_FAST);
// The same with pixels of the colour transparent shown as transparent (by a
// tRNS chunk), for a picture with empty places in it.
bool write_png_rgb_keyed(const std::string &path, int w, int h, rgb8 transparent, const png_row_fn &row,
                         std::string &error, png_packing packing = PACK_FAST);
// The same for a picture of at most PNG_PALETTE_MAX colours, each row
// their indices into palette.
bool write_png_indexed(const std::string &path, int w, int h, const std::vector<rgb8> &palette,
                       const png_row_fn &row, png_packing packing, std::string &error);
