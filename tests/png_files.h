// PNG files for the tests: read back as 8-bit RGB, written from 8-bit RGBA.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct rgb {
    int r, g, b;
    bool operator==(const rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};
inline std::ostream &operator<<(std::ostream &out, const rgb &c)
{
    return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}

struct picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb_bytes;
    rgb at(int x, int y) const
    {
        const uint8_t *p = &rgb_bytes[3 * (size_t(y) * w + x)];
        return {p[0], p[1], p[2]};
    }
};

bool read_png(const std::string &path, picture &pic);
// The picture's alpha, one byte a pixel, row by row (255 where it has none).
bool read_png_alpha(const std::string &path, std::vector<uint8_t> &alpha);
// rgba holds w x h pixels of 4 bytes, row by row; Adam7 if interlaced.
bool write_png_rgba(const std::string &path, int w, int h, const std::vector<uint8_t> &rgba,
                    bool interlaced = false);
// One chunk as a PNG holds it, with a CRC right for its type and data; its
// length field says claimed_length instead of the data's size if given.
std::string png_chunk(const std::string &type, const std::string &data, int64_t claimed_length = -1);
