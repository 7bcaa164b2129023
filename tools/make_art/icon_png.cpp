/*
 * Draws the icon in memory, unpacks it to plain RGB bytes, encodes those with libpng and hands the
 * result to safe_write. The target path isn't touched until encoding has succeeded.
 */
#include "tools/make_art/icon_png.h"

#include <png.h>

#include <vector>

#include "io/safe_write.h"
#include "tools/make_art/icon_art.h"

constexpr int RGB_BYTES = 3;

bool write_icon_png(const std::string &path, std::string &error)
{
    BITMAP *icon = create_bitmap_ex(COLOUR_DEPTH, ICON_PX, ICON_PX);
    draw_icon(icon);
    std::vector<uint8_t> rgb;
    for (int y = 0; y < ICON_PX; ++y)
        for (int x = 0; x < ICON_PX; ++x) {
            // The pixel is packed at COLOUR_DEPTH, so the channels must be unpacked at that same
            // depth to get 8-bit values.
            const int c = getpixel(icon, x, y);
            rgb.insert(rgb.end(), {uint8_t(getr_depth(COLOUR_DEPTH, c)), uint8_t(getg_depth(COLOUR_DEPTH, c)),
                                   uint8_t(getb_depth(COLOUR_DEPTH, c))});
        }
    destroy_bitmap(icon);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = ICON_PX;
    image.height = ICON_PX;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call does the writing.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), ICON_PX * RGB_BYTES, nullptr)) {
        error = "cannot make the icon: " + std::string(image.message);
        return false;
    }
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), ICON_PX * RGB_BYTES, nullptr)) {
        error = "cannot make the icon: " + std::string(image.message);
        return false;
    }
    return safe_write(path, bytes.data(), size, error);
}
