// Writing 8-bit RGB PNG files one row at a time, so big pictures never
// sit whole in memory.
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

// Writes a w x h picture; false with the reason in error on failure.
bool write_png_rgb(const std::string &path, int w, int h, const png_row_fn &row, std::string &error);
