/*
 * Loads the bitmaps of a tile datafile, either all at once (load_checked_tiles) or one at a time
 * as they are asked for (open_tile_datafile, then tile_datafile_bitmap). Both ways scan the file
 * first, and buildable then decides whether the pixels can be copied straight into new bitmaps or
 * the library's loader must do the work. An open tile_datafile holds its bitmaps either in loaded,
 * as the library made them, or in built, filled on demand from the file, which therefore stays
 * open. close_tile_datafile frees both and must come after the last use of any bitmap.
 */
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
    // One object that does not fit sends the whole file to the library. The test is on pixels_at,
    // since pixels is not set after a scan through the file window.
    for (const datafile_object &object : scan.objects)
        if (object.type != BITMAP_TYPE || object.depth != COLOUR_DEPTH || object.pixels_at == NO_PIXELS)
            return false;
    return true;
}

// The library reads each stored 5-6-5 value, little-endian, and makes its
// colour from the scaled parts again; for every value the table gives that.
static std::vector<uint16_t> stored_to_pixel()
{
    std::vector<uint16_t> table(1 << 16);
    // c is wider than the 16-bit values it runs through, as a uint16_t would wrap to 0 and never
    // end the loop. The value 0xf800, for example, splits into 31, 0 and 0. The table holds for
    // the pixel layout makecol16 uses at the time it is made.
    for (uint32_t c = 0; c < table.size(); ++c)
        table[c] = uint16_t(makecol16(_rgb_scale_5[(c >> 11) & 0x1f], _rgb_scale_6[(c >> 5) & 0x3f], _rgb_scale_5[c & 0x1f]));
    return table;
}

static bool table_is_identity(const std::vector<uint16_t> &table)
{
    for (uint32_t c = 0; c < table.size(); ++c)
        if (table[c] != c)
            return false;
    // On a big-endian machine the stored bytes are the wrong way round for a plain copy, even when
    // each value maps to itself.
    return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
}

static void fill_rows(BITMAP *bmp, const uint8_t *pixels, const std::vector<uint16_t> &table, bool identity)
{
    // Stored rows follow each other without padding, so a 32-pixel row is 64 bytes, while each row
    // of the bitmap is found through its own line pointer.
    const size_t row_bytes = size_t(bmp->w) * sizeof(uint16_t);
    for (int y = 0; y < bmp->h; ++y, pixels += row_bytes) {
        uint16_t *row = reinterpret_cast<uint16_t *>(bmp->line[y]);
        if (identity) {
            std::memcpy(row, pixels, row_bytes);
            continue;
        }
        // The low byte comes first: the bytes 0x00 0xf8 make 0xf800.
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
            // Only the objects before n have bitmaps. If the fourth of five fails (n = 3), objects
            // 3 and 4 become end markers and unload_datafile frees 0 to 2.
            for (size_t m = n; m < count; ++m)
                data[m].type = DAT_END;  // unload_datafile stops at the first end marker
            unload_datafile(data);
            data = nullptr;
            break;
        }
        fill_rows(bmp, object.pixels, table, identity);
        data[n] = DATAFILE{bmp, DAT_BITMAP, long(object.data_bytes), nullptr};
        // The bitmaps are built in file order, so the bytes before this object's pixels are no
        // longer needed. Waiting for at least GIVE_BACK_STEP of them keeps the calls few.
        if (object.pixels - given_back_to >= ptrdiff_t(GIVE_BACK_STEP)) {
            give_back_before(image, object.pixels);
            given_back_to = object.pixels;
        }
    }
    if (!data)
        problem = "passed the check but its bitmaps do not fit in memory";
    return data;
}

DATAFILE *load_checked_tiles(const std::string &path, std::string &problem,
                             std::vector<datafile_property> *first_properties)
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
    // The scan's pixel pointers lead into the image, so it can go only once the bitmaps are built.
    // The properties copied below own their text and outlast it.
    release_file_image(image);
    if (!data)
        problem = path + ": " + why;
    else if (first_properties)
        *first_properties = scan.first_properties;
    return data;
}

// --- bitmaps made as they are asked for ---

// The objects as the library loaded them, for the tables of what a file holds.
static std::vector<datafile_object> loaded_objects(const DATAFILE *data)
{
    std::vector<datafile_object> objects;
    // Keeps every object, bitmap or not, so that an index here is also the index into data. The
    // depth is the loaded bitmap's, which may differ from the one stored in the file.
    for (size_t n = 0; data[n].type != DAT_END; ++n) {
        datafile_object object{uint32_t(data[n].type), 0, 0};
        object.data_bytes = size_t(data[n].size);
        if (data[n].type == DAT_BITMAP && data[n].dat) {
            BITMAP *bmp = static_cast<BITMAP *>(data[n].dat);
            object.width = bmp->w, object.height = bmp->h, object.depth = bitmap_color_depth(bmp);
        }
        objects.push_back(object);
    }
    return objects;
}

// A file the fast path cannot build: read whole again, checked again, and
// given to the library's loader.
static bool load_by_library(tile_datafile &tiles, std::string &problem)
{
    std::vector<uint8_t> bytes;
    if (!read_whole_window_file(tiles.file, DATAFILE_MAX_BYTES, bytes, problem))
        return false;
    // The loader is given the very bytes checked here; the earlier scan read the file separately,
    // and the file may have changed since.
    const datafile_scan scan = scan_datafile(bytes.data(), bytes.size());
    if (!scan.ok) {
        problem = scan.problem;
        return false;
    }
    tiles.loaded = load_scanned_bytes(bytes.data(), bytes.size(), tiles.file.fd, problem);
    if (!tiles.loaded)
        return false;
    tiles.objects = loaded_objects(tiles.loaded);
    tiles.first_properties = scan.first_properties;
    return true;
}

bool open_tile_datafile(const std::string &path, tile_datafile &tiles, std::string &problem)
{
    // Frees whatever tiles held, so it must be default-made or opened before. The path is set
    // afterwards because closing resets it.
    close_tile_datafile(tiles);
    tiles.path = path;
    std::string why;
    if (!open_file_window(path, DATAFILE_MAX_BYTES, tiles.file, why)) {
        problem = path + " " + why;
        return false;
    }
    datafile_scan scan = scan_datafile_file(tiles.file);
    bool ok = scan.ok;
    if (!ok) {
        why = scan.problem;
    } else if (buildable(scan)) {
        tiles.objects = std::move(scan.objects);
        tiles.first_properties = std::move(scan.first_properties);
        // Sized from tiles.objects, as the move above has emptied the scan's list.
        tiles.built.assign(tiles.objects.size(), nullptr);
        tiles.stored_to_pixel = stored_to_pixel();
        tiles.identity = table_is_identity(tiles.stored_to_pixel);
    } else {
        ok = load_by_library(tiles, why);
    }
    if (!ok) {
        problem = path + ": " + why;
        close_tile_datafile(tiles);
    }
    return ok;
}

BITMAP *tile_datafile_bitmap(tile_datafile &tiles, size_t n, std::string &problem)
{
    // An index past the end, or an object that is not a bitmap, gives null and leaves problem as
    // it was.
    if (n >= tiles.objects.size())
        return nullptr;
    if (tiles.loaded)
        return tiles.loaded[n].type == DAT_BITMAP ? static_cast<BITMAP *>(tiles.loaded[n].dat) : nullptr;
    if (tiles.built[n])
        return tiles.built[n];
    const datafile_object &object = tiles.objects[n];
    // Starting with size_t keeps the whole product out of int; at the largest side, 4096 by 4096,
    // it comes to 32 MiB.
    std::vector<uint8_t> pixels(size_t(object.width) * object.height * sizeof(uint16_t));
    if (!read_file_bytes(tiles.file, object.pixels_at, pixels.data(), pixels.size())) {
        problem = tiles.path + ": object " + std::to_string(n) + ": its pixels are gone; the file was cut short while in use";
        return nullptr;
    }
    BITMAP *bmp = create_bitmap_ex(COLOUR_DEPTH, object.width, object.height);
    if (!bmp) {
        problem = tiles.path + ": object " + std::to_string(n) + ": its bitmap does not fit in memory";
        return nullptr;
    }
    fill_rows(bmp, pixels.data(), tiles.stored_to_pixel, tiles.identity);
    // tiles keeps ownership, and later calls return the same bitmap until it is forgotten or the
    // datafile is closed.
    return tiles.built[n] = bmp;
}

void forget_tile_datafile_bitmap(tile_datafile &tiles, size_t n)
{
    // Does nothing for bitmaps the library loaded, since built is empty then. Pointers handed out
    // earlier for n are no longer valid, and the next request reads the pixels from the file
    // again.
    if (n < tiles.built.size() && tiles.built[n]) {
        destroy_bitmap(tiles.built[n]);
        tiles.built[n] = nullptr;
    }
}

void close_tile_datafile(tile_datafile &tiles)
{
    for (BITMAP *bmp : tiles.built)
        if (bmp)
            destroy_bitmap(bmp);
    if (tiles.loaded)
        unload_datafile(tiles.loaded);
    close_file_window(tiles.file);
    // Clears the pointers just freed, so that another close or open does not free them twice.
    tiles = tile_datafile{};
}
