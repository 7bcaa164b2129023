#include "tools/tessarn_map/png_read.h"

#include <csetjmp>
#include <cstring>

constexpr int PNG_SIGNATURE_BYTES = 8;
constexpr int RGBA_BYTES = 4;

static void on_png_error(png_structp png, png_const_charp message)
{
    static_cast<png_rows *>(png_get_error_ptr(png))->png_error = message;
    png_longjmp(png, 1);
}

static void on_png_warning(png_structp, png_const_charp) {}

static bool is_png(std::FILE *file)
{
    png_byte signature[PNG_SIGNATURE_BYTES];
    return std::fread(signature, 1, sizeof signature, file) == sizeof signature &&
           png_sig_cmp(signature, 0, sizeof signature) == 0;
}

// Every colour type and depth becomes 8-bit RGBA; a tRNS chunk becomes alpha.
static void ask_for_rgba(png_structp png, png_infop info)
{
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if (!(png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
}

static bool damaged(png_rows &image, std::string &error)
{
    error = image.path + " is a damaged PNG: " + image.png_error;
    return false;
}

static bool read_header(png_rows &image, std::string &error)
{
    if (setjmp(png_jmpbuf(image.png)))
        return damaged(image, error);
    png_init_io(image.png, image.file);
    png_set_sig_bytes(image.png, PNG_SIGNATURE_BYTES);
    png_read_info(image.png, image.info);
    image.width = int(png_get_image_width(image.png, image.info));
    image.height = int(png_get_image_height(image.png, image.info));
    if (image.width > PNG_MAX_SIDE || image.height > PNG_MAX_SIDE) {
        error = image.path + " is too large: " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " pixels, at most " + std::to_string(PNG_MAX_SIDE) + " a side";
        return false;
    }
    ask_for_rgba(image.png, image.info);
    const bool interlaced = png_get_interlace_type(image.png, image.info) != PNG_INTERLACE_NONE;
    if (interlaced)
        png_set_interlace_handling(image.png);
    png_read_update_info(image.png, image.info);
    if (interlaced && long(image.width) * image.height > PNG_MAX_INTERLACED_PIXELS) {
        error = image.path + " is an interlaced PNG of " + std::to_string(long(image.width) * image.height) +
                " pixels, too large to read: save it without interlacing";
        return false;
    }
    return true;
}

// An interlaced image is complete only after its last pass.
static bool read_whole(png_rows &image, std::string &error)
{
    const size_t stride = size_t(image.width) * RGBA_BYTES;
    image.whole.resize(stride * image.height);
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y)
        rows[y] = image.whole.data() + stride * y;
    if (setjmp(png_jmpbuf(image.png)))
        return damaged(image, error);
    png_read_image(image.png, rows.data());
    return true;
}

bool open_png(const std::string &path, png_rows &image, std::string &error)
{
    image.path = path;
    image.file = std::fopen(path.c_str(), "rb");
    if (!image.file) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!is_png(image.file)) {
        error = path + " is not a PNG image";
        return false;
    }
    image.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &image, on_png_error, on_png_warning);
    image.info = image.png ? png_create_info_struct(image.png) : nullptr;
    if (!image.info) {
        error = "not enough memory to read " + path;
        return false;
    }
    if (!read_header(image, error))
        return false;
    return png_get_interlace_type(image.png, image.info) == PNG_INTERLACE_NONE || read_whole(image, error);
}

bool read_png_row(png_rows &image, uint8_t *rgba, std::string &error)
{
    const size_t stride = size_t(image.width) * RGBA_BYTES;
    if (!image.whole.empty()) {
        std::memcpy(rgba, image.whole.data() + stride * image.next_row++, stride);
        return true;
    }
    if (setjmp(png_jmpbuf(image.png)))
        return damaged(image, error);
    png_read_row(image.png, rgba, nullptr);
    ++image.next_row;
    return true;
}

void close_png(png_rows &image)
{
    if (image.png)
        png_destroy_read_struct(&image.png, image.info ? &image.info : nullptr, nullptr);
    if (image.file)
        std::fclose(image.file);
    image = png_rows{};
}
