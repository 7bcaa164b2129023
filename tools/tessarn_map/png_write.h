// Writing 8-bit RGB PNG files: the picture is made one row at a time, so
// its pixels never sit whole in memory, and the compressed file is then
// written safely over the target.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct rgb8 {
    uint8_t r, g, b;
};

// A 5-6-5 pixel value as 8-bit RGB, each channel stretched to 0..255.
rgb8 rgb_from_565(unsigned value);

// Fills row y (w pixels, 3 bytes each) of the picture.
using png_row_fn = std::function<void(int y, uint8_t *rgb_row)>;

// Writes a w x h picture through safe_write; on failure the old file at
// path stays whole and error names the file and what failed.
bool write_png_rgb(const std::string &path, int w, int h, const png_row_fn &row, std::string &error);
