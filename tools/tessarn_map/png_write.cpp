#include "tools/tessarn_map/png_write.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <vector>

#include "map/safe_write.h"

constexpr int RGB_BYTES = 3;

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

static void write_to_stream(png_structp png, png_bytep data, png_size_t size)
{
    safe_stream_write(*static_cast<safe_stream *>(png_get_io_ptr(png)), data, size);
}

static void nothing_to_flush(png_structp) {}

// What sets a picture apart: its colour type and, for an indexed one, the palette.
struct png_kind {
    int colour_type;
    size_t row_bytes_per_pixel;
    const std::vector<rgb8> *palette;  // nullptr for RGB
};

static void set_header(png_structp png, png_infop info, int w, int h, const png_kind &kind, png_packing packing)
{
    png_set_IHDR(png, info, w, h, 8, kind.colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (kind.palette) {
        std::vector<png_color> colours;
        for (const rgb8 &c : *kind.palette)
            colours.push_back({c.r, c.g, c.b});
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
    }
    png_set_compression_level(png, packing.level);
    // libpng would take zlib's strategy for filtered data with a row filter,
    // which packs these pictures worse.
    png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, packing.up_filter ? PNG_FILTER_UP : PNG_FILTER_NONE);
}

// The whole PNG file into out; false with libpng's reason in png_error.
static bool encode_png(int w, int h, const png_kind &kind, png_packing packing, const png_row_fn &row,
                       safe_stream &out, std::string &png_error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &png_error, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> line(size_t(w) * kind.row_bytes_per_pixel);
    volatile bool encoded = false;
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_set_write_fn(png, &out, write_to_stream, nothing_to_flush);
        set_header(png, info, w, h, kind, packing);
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

static bool write_png(const std::string &path, int w, int h, const png_kind &kind, png_packing packing,
                      const png_row_fn &row, std::string &error)
{
    safe_stream out;
    if (!safe_stream_open(out, path, error))
        return false;
    std::string png_error;
    if (!encode_png(w, h, kind, packing, row, out, png_error)) {
        safe_stream_abandon(out);
        error = "cannot make the picture for " + path + (png_error.empty() ? "" : ": " + png_error);
        return false;
    }
    return safe_stream_finish(out, error);
}

bool write_png_rgb(const std::string &path, int w, int h, const png_row_fn &row, std::string &error,
                   png_packing packing)
{
    return write_png(path, w, h, {PNG_COLOR_TYPE_RGB, RGB_BYTES, nullptr}, packing, row, error);
}

bool write_png_indexed(const std::string &path, int w, int h, const std::vector<rgb8> &palette,
                       const png_row_fn &row, png_packing packing, std::string &error)
{
    return write_png(path, w, h, {PNG_COLOR_TYPE_PALETTE, 1, &palette}, packing, row, error);
}
