#include "tools/tessarn_map/png_read.h"

#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>

#include "io/regular_file.h"

constexpr int PNG_SIGNATURE_BYTES = 8;
constexpr int RGBA_BYTES = 4;
constexpr int IHDR_AT = 12;                            // bytes into the file where the first chunk's type begins
constexpr int IHDR_PEEK_BYTES = 12;                    // its type, width and height
constexpr int CHUNK_TYPE_BYTES = 4;
constexpr png_alloc_size_t CHUNK_MALLOC_MAX = 8000000; // bytes libpng may take for one ancillary chunk: its own default
constexpr png_uint_32 CHUNKS_KEPT_MAX = 100;           // ancillary chunks libpng may store, far more than an image needs
constexpr png_byte KEPT_CHUNKS[] = "tRNS";             // the one ancillary chunk the pixels depend on

static void on_png_error(png_structp png, png_const_charp message)
{
    static_cast<png_rows *>(png_get_error_ptr(png))->png_error = message;
    png_longjmp(png, 1);
}

static void on_png_warning(png_structp, png_const_charp) {}

// libpng's own reader says only "Read Error" when the file ends early.
static void read_bytes(png_structp png, png_bytep data, size_t size)
{
    std::FILE *file = static_cast<std::FILE *>(png_get_io_ptr(png));
    if (std::fread(data, 1, size, file) != size)
        png_error(png, std::ferror(file) ? "the file cannot be read" : "the file ends in the middle of a chunk");
}

static bool is_png(std::FILE *file)
{
    png_byte signature[PNG_SIGNATURE_BYTES];
    return std::fread(signature, 1, sizeof signature, file) == sizeof signature &&
           png_sig_cmp(signature, 0, sizeof signature) == 0;
}

static uint32_t big_endian(const png_byte *b) { return uint32_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3]; }

// The sides the header claims, read before libpng sees them so that a
// refusal can give them; libpng's own limits below are set to the same.
static bool sides_fit(png_rows &image, std::string &error)
{
    png_byte header[IHDR_PEEK_BYTES];
    const bool read = std::fseek(image.file, IHDR_AT, SEEK_SET) == 0 &&
                      std::fread(header, 1, sizeof header, image.file) == sizeof header &&
                      std::memcmp(header, "IHDR", CHUNK_TYPE_BYTES) == 0;
    std::fseek(image.file, PNG_SIGNATURE_BYTES, SEEK_SET);
    const uint32_t w = big_endian(header + CHUNK_TYPE_BYTES);
    const uint32_t h = big_endian(header + CHUNK_TYPE_BYTES + sizeof w);
    if (!read || (w <= uint32_t(PNG_MAX_SIDE) && h <= uint32_t(PNG_MAX_SIDE)))
        return true;
    error = image.path + " is too large: " + std::to_string(w) + " x " + std::to_string(h) + " pixels, at most " +
            std::to_string(PNG_MAX_SIDE) + " a side";
    return false;
}

// What libpng may take is bounded by what the image holds: ancillary
// chunks other than tRNS are read past in small pieces and never kept, so a
// chunk claiming gigabytes costs nothing, and no chunk or side exceeds the limits.
static void bound_libpng(png_structp png)
{
    png_set_user_limits(png, PNG_MAX_SIDE, PNG_MAX_SIDE);
    png_set_chunk_malloc_max(png, CHUNK_MALLOC_MAX);
    png_set_chunk_cache_max(png, CHUNKS_KEPT_MAX);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, KEPT_CHUNKS, 1);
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
    png_set_read_fn(image.png, image.file, read_bytes);
    png_set_sig_bytes(image.png, PNG_SIGNATURE_BYTES);
    png_read_info(image.png, image.info);
    image.width = int(png_get_image_width(image.png, image.info));
    image.height = int(png_get_image_height(image.png, image.info));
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

// A regular file only, so that a FIFO or a device in its place never blocks.
static bool open_file(png_rows &image, std::string &error)
{
    static const std::string SYSTEM_FAULT = "cannot be opened: ";  // how the check words what the system says
    std::string problem;
    const int fd = open_regular_file(image.path, problem);
    image.file = fd >= 0 ? fdopen(fd, "rb") : nullptr;
    if (image.file)
        return true;
    if (fd >= 0) {
        problem = SYSTEM_FAULT + std::strerror(errno);
        close(fd);
    }
    error = problem.compare(0, SYSTEM_FAULT.size(), SYSTEM_FAULT) == 0
                ? "cannot open " + image.path + ": " + problem.substr(SYSTEM_FAULT.size())
                : image.path + " " + problem;
    return false;
}

bool open_png(const std::string &path, png_rows &image, std::string &error)
{
    image.path = path;
    if (!open_file(image, error))
        return false;
    if (!is_png(image.file)) {
        error = path + " is not a PNG image";
        return false;
    }
    if (!sides_fit(image, error))
        return false;
    image.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &image, on_png_error, on_png_warning);
    image.info = image.png ? png_create_info_struct(image.png) : nullptr;
    if (!image.info) {
        error = "not enough memory to read " + path;
        return false;
    }
    bound_libpng(image.png);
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
