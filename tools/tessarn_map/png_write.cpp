#include "tools/tessarn_map/png_write.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

static uint8_t stretch(unsigned value, unsigned max) { return uint8_t((value * 255 + max / 2) / max); }

rgb8 rgb_from_565(unsigned value)
{
    return {stretch((value >> 11) & 31, 31), stretch((value >> 5) & 63, 63), stretch(value & 31, 31)};
}

static void on_png_error(png_structp png, png_const_charp message)
{
    auto *error = static_cast<std::string *>(png_get_error_ptr(png));
    *error = message;
    png_longjmp(png, 1);
}

static void on_png_warning(png_structp, png_const_charp) {}

bool write_png_rgb(const std::string &path, int w, int h, const png_row_fn &row, std::string &error)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string png_error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &png_error, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> line(size_t(w) * 3);
    volatile bool written = false;
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < h; ++y) {
            row(y, line.data());
            png_write_row(png, line.data());
        }
        png_write_end(png, info);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    written = (std::fclose(file) == 0) && written;
    if (!written) {
        error = "cannot write " + path + (png_error.empty() ? "" : ": " + png_error);
        std::remove(path.c_str());
    }
    return written;
}
