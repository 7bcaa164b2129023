#include "datafile/tile_datafile_load.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "io/regular_file.h"
#include "view/art_layout.h"
#include "datafile/datafile_load.h"
#include "datafile/datafile_scan.h"

constexpr uint32_t BITMAP_TYPE = datafile_id('B', 'M', 'P', ' ');
constexpr size_t GIVE_BACK_STEP = size_t(1) << 20;  // bytes of used file between two give-backs

// The bitmaps can be built here only if they need no packing undone and no
// colour conversion: the library converts only between depths.
static bool buildable(const datafile_scan &scan)
{
    if (get_color_depth() != COLOUR_DEPTH)
        return false;
    for (const datafile_object &object : scan.objects)
        if (object.type != BITMAP_TYPE || object.depth != COLOUR_DEPTH || !object.pixels)
            return false;
    return true;
}

// The library reads each stored 5-6-5 value, little-endian, and makes its
// colour from the scaled parts again; for every value the table gives that.
static std::vector<uint16_t> stored_to_pixel()
{
    std::vector<uint16_t> table(1 << 16);
    for (uint32_t c = 0; c < table.size(); ++c)
        table[c] = uint16_t(makecol16(_rgb_scale_5[(c >> 11) & 0x1f], _rgb_scale_6[(c >> 5) & 0x3f], _rgb_scale_5[c & 0x1f]));
    return table;
}

static bool table_is_identity(const std::vector<uint16_t> &table)
{
    for (uint32_t c = 0; c < table.size(); ++c)
        if (table[c] != c)
            return false;
    return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
}

static void fill_rows(BITMAP *bmp, const uint8_t *pixels, const std::vector<uint16_t> &table, bool identity)
{
    const size_t row_bytes = size_t(bmp->w) * sizeof(uint16_t);
    for (int y = 0; y < bmp->h; ++y, pixels += row_bytes) {
        uint16_t *row = reinterpret_cast<uint16_t *>(bmp->line[y]);
        if (identity) {
            std::memcpy(row, pixels, row_bytes);
            continue;
        }
        for (int x = 0; x < bmp->w; ++x)
            row[x] = table[pixels[2 * x] | pixels[2 * x + 1] << 8];
    }
}

// A datafile of count objects and its end marker, all empty, as unload_datafile frees it.
static DATAFILE *empty_datafile(size_t count)
{
    DATAFILE *data = static_cast<DATAFILE *>(std::calloc(count + 1, sizeof(DATAFILE)));
    if (data)
        data[count].type = DAT_END;
    return data;
}

// All the bitmaps or none: a bitmap that cannot be made frees those before it.
static DATAFILE *build_bitmaps(const datafile_scan &scan, file_image &image, std::string &problem)
{
    const size_t count = scan.objects.size();
    DATAFILE *data = empty_datafile(count);
    const std::vector<uint16_t> table = stored_to_pixel();
    const bool identity = table_is_identity(table);
    const uint8_t *given_back_to = image.bytes;
    for (size_t n = 0; data && n < count; ++n) {
        const datafile_object &object = scan.objects[n];
        BITMAP *bmp = create_bitmap_ex(COLOUR_DEPTH, object.width, object.height);
        if (!bmp) {
            for (size_t m = n; m < count; ++m)
                data[m].type = DAT_END;  // unload_datafile stops at the first end marker
            unload_datafile(data);
            data = nullptr;
            break;
        }
        fill_rows(bmp, object.pixels, table, identity);
        data[n] = DATAFILE{bmp, DAT_BITMAP, long(object.data_bytes), nullptr};
        if (object.pixels - given_back_to >= ptrdiff_t(GIVE_BACK_STEP)) {
            give_back_before(image, object.pixels);
            given_back_to = object.pixels;
        }
    }
    if (!data)
        problem = "passed the check but its bitmaps do not fit in memory";
    return data;
}

DATAFILE *load_checked_tiles(const std::string &path, std::string &problem)
{
    file_image image;
    std::string why;
    if (!read_file_image(path, DATAFILE_MAX_BYTES, image, why)) {
        problem = path + " " + why;
        return nullptr;
    }
    const datafile_scan scan = scan_datafile(image.bytes, image.size);
    DATAFILE *data = nullptr;
    if (!scan.ok)
        why = scan.problem;
    else if (buildable(scan))
        data = build_bitmaps(scan, image, why);
    else
        data = load_scanned_bytes(image.bytes, image.size, -1, why);
    release_file_image(image);
    if (!data)
        problem = path + ": " + why;
    return data;
}
