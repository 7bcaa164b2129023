/*
 * Turns PNG files into plain byte rows and back, and builds single chunks by hand. Both readers
 * use libpng's simplified interface in two stages: the header gives the size, then the pixels are
 * decoded into a buffer of that size. The writer uses the classic interface, whose errors jump
 * back to a setjmp point, so its cleanup lies on the path shared by success and failure.
 */
#include "tests/png_files.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>

bool read_png(const std::string &path, picture &pic)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    // Set before the pixels are decoded, so a failure below leaves pic already resized.
    pic.w = int(image.width), pic.h = int(image.height);
    pic.rgb_bytes.resize(PNG_IMAGE_SIZE(image));
    // With no background given, libpng blends transparent pixels onto what the buffer holds, which
    // is black for a picture that was empty before.
    return png_image_finish_read(&image, nullptr, pic.rgb_bytes.data(), 0, nullptr) != 0;
}

bool read_png_alpha(const std::string &path, std::vector<uint8_t> &alpha)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
        return false;
    // Touched only once decoding has succeeded, so a failed read leaves the caller's alpha as it
    // was.
    alpha.clear();
    for (size_t i = 3; i < rgba.size(); i += 4)
        alpha.push_back(rgba[i]);
    return true;
}

// The classic interface, since the simplified one writes no interlaced files.
bool write_png_rgba(const std::string &path, int w, int h, const std::vector<uint8_t> &rgba, bool interlaced)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows(h);
    for (int y = 0; y < h; ++y)
        rows[y] = const_cast<png_bytep>(rgba.data()) + size_t(y) * w * 4;
    // Volatile because a plain local changed after setjmp has no defined value once longjmp
    // returns.
    volatile bool written = false;
    // An error inside libpng comes back here with a nonzero value, which skips the block and
    // leaves written false.
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, info);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // Closing comes first so that it happens even after a failed write; it also reports bytes that
    // could not be flushed.
    return std::fclose(file) == 0 && written;
}

std::string png_chunk(const std::string &type, const std::string &data, int64_t claimed_length)
{
    // Highest byte first, as PNG stores numbers: 300 becomes 0, 0, 1, 44.
    auto be32 = [](std::string &s, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            s += char(v >> shift);
    };
    std::string c;
    be32(c, uint32_t(claimed_length < 0 ? int64_t(data.size()) : claimed_length));
    // The CRC covers type and data but not the length, so a false length leaves it valid.
    const std::string body = type + data;
    c += body;
    be32(c, uint32_t(crc32(0, reinterpret_cast<const Bytef *>(body.data()), uInt(body.size()))));
    return c;
}
