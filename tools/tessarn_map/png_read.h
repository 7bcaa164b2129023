// Reading a PNG image one row at a time as 8-bit RGBA, whatever its colour
// type and bit depth, so a big tileset never sits whole in memory.
#pragma once
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr int PNG_MAX_SIDE = 32768;               // widest and tallest image read
constexpr long PNG_MAX_INTERLACED_PIXELS = 1L << 24; // interlaced images are read whole, so they stay smaller

struct png_rows {
    std::string path;              // as given, for the messages
    std::FILE *file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    int width = 0, height = 0;     // pixels
    int next_row = 0;              // the row the next read gives
    std::vector<uint8_t> whole;    // an interlaced image, all rows decoded at once
    std::string png_error;         // libpng's own words for a damaged file
};

// Opens path and reads its header. False with the reason in error: no such
// file, not a PNG, damaged, or larger than the limits above.
bool open_png(const std::string &path, png_rows &image, std::string &error);
// Fills rgba (width x 4 bytes) with the next row; false with error set if
// the file is damaged there.
bool read_png_row(png_rows &image, uint8_t *rgba, std::string &error);
void close_png(png_rows &image);
