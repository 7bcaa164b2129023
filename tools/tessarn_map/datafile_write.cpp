#include "tools/tessarn_map/datafile_write.h"

#include <cstdio>

constexpr char PACKFILE_UNPACKED[] = "slh.";  // F_NOPACK_MAGIC: the rest is stored as it is
constexpr char DATAFILE_MAGIC[] = "ALL.";     // DAT_MAGIC
constexpr char PROPERTY_MAGIC[] = "prop";
constexpr char NAME_PROPERTY[] = "NAME";
constexpr char BITMAP_TYPE[] = "BMP ";
constexpr int MAGIC_BYTES = 4;
constexpr size_t COUNT_OFFSET = 2 * MAGIC_BYTES;  // after the two magics
constexpr int TILE_PIXELS = TILE_IMAGE_PX * TILE_IMAGE_PX;
constexpr int BITMAP_HEADER_BYTES = 6;            // depth, width, height: 16 bits each
constexpr int BITMAP_BYTES = BITMAP_HEADER_BYTES + 2 * TILE_PIXELS;

static void put_be32(std::string &bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += char(value >> shift);
}

static void put_be16(std::string &bytes, uint16_t value)
{
    bytes += char(value >> 8);
    bytes += char(value);
}

static void put_magic(std::string &bytes, const char *magic) { bytes.append(magic, MAGIC_BYTES); }

// "TILE_00042": the same length for every tile, so every object is the same size.
static std::string tile_name(int n)
{
    char name[16];
    std::snprintf(name, sizeof name, "TILE_%05d", n);
    return name;
}

static size_t object_bytes()
{
    return 3 * MAGIC_BYTES + tile_name(0).size() + 3 * MAGIC_BYTES + BITMAP_BYTES;
}

void start_tile_datafile(std::string &bytes)
{
    bytes.clear();
    put_magic(bytes, PACKFILE_UNPACKED);
    put_magic(bytes, DATAFILE_MAGIC);
    put_be32(bytes, 0);
}

void add_tile_object(std::string &bytes, int n, const uint16_t *pixels)
{
    const std::string name = tile_name(n);
    put_magic(bytes, PROPERTY_MAGIC);
    put_magic(bytes, NAME_PROPERTY);
    put_be32(bytes, uint32_t(name.size()));
    bytes += name;
    put_magic(bytes, BITMAP_TYPE);
    put_be32(bytes, BITMAP_BYTES);  // stored size
    put_be32(bytes, BITMAP_BYTES);  // the same, positive: not compressed
    put_be16(bytes, COLOUR_DEPTH);
    put_be16(bytes, TILE_IMAGE_PX);
    put_be16(bytes, TILE_IMAGE_PX);
    for (int p = 0; p < TILE_PIXELS; ++p) {
        bytes += char(pixels[p] & 0xff);
        bytes += char(pixels[p] >> 8);
    }
}

void finish_tile_datafile(std::string &bytes, int count)
{
    bytes.resize(COUNT_OFFSET + MAGIC_BYTES + object_bytes() * count);
    std::string counted;
    put_be32(counted, uint32_t(count));
    bytes.replace(COUNT_OFFSET, MAGIC_BYTES, counted);
}
