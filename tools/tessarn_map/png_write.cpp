#include "tools/tessarn_map/png_write.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "map/safe_write.h"

// Pictures of whole maps and big tilesets repeat the same few tiles: fast
// deflate without row filters packs them nearly as well in a fraction of
// the time.
constexpr int PNG_FAST_DEFLATE = 1;

static uint8_t stretch(unsigned value, unsigned max) { return uint8_t((value * 255 + max / 2) / max); }

static std::vector<rgb8> make_565_table()
{
    std::vector<rgb8> table(1 << 16);
    for (unsigned v = 0; v < table.size(); ++v)
        table[v] = {stretch((v >> 11) & 31, 31), stretch((v >> 5) & 63, 63), stretch(v & 31, 31)};
    return table;
}

// A table because big pictures convert a hundred million pixels.
rgb8 rgb_from_565(unsigned value)
{
    static const std::vector<rgb8> table = make_565_table();
    return table[value & 0xffff];
}

static void on_png_error(png_structp png, png_const_charp message)
{
    auto *error = static_cast<std::string *>(png_get_error_ptr(png));
    *error = message;
    png_longjmp(png, 1);
}

static void on_png_warning(png_structp, png_const_charp) {}

static void append_to_bytes(png_structp png, png_bytep data, png_size_t size)
{
    auto *bytes = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + size);
}

static void nothing_to_flush(png_structp) {}

// The whole PNG file in memory; false with libpng's reason in png_error.
static bool encode_png(int w, int h, const png_row_fn &row, std::vector<uint8_t> &bytes, std::string &png_error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &png_error, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> line(size_t(w) * 3);
    volatile bool encoded = false;
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_set_write_fn(png, &bytes, append_to_bytes, nothing_to_flush);
        png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, PNG_FAST_DEFLATE);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_write_info(png, info);
        for (int y = 0; y < h; ++y) {
            row(y, line.data());
            png_write_row(png, line.data());
        }
        png_write_end(png, info);
        encoded = true;
    }
    png_destroy_write_struct(&png, &info);
    return encoded;
}

bool write_png_rgb(const std::string &path, int w, int h, const png_row_fn &row, std::string &error)
{
    std::vector<uint8_t> bytes;
    std::string png_error;
    if (!encode_png(w, h, row, bytes, png_error)) {
        error = "cannot make the picture for " + path + (png_error.empty() ? "" : ": " + png_error);
        return false;
    }
    return safe_write(path, bytes.data(), bytes.size(), error);
}
