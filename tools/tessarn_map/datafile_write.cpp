#include "tools/tessarn_map/datafile_write.h"

#include <cstdio>
#include <cstring>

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
constexpr char TILE_NAME_FORMAT[] = "TILE_%05d";  // the same length for every tile, so every object is the same size
constexpr int TILE_NAME_BYTES = 10;               // "TILE_00042"
constexpr int OBJECT_HEADER_BYTES = 3 * MAGIC_BYTES + TILE_NAME_BYTES + 3 * MAGIC_BYTES + BITMAP_HEADER_BYTES;

static uint8_t *put_be32(uint8_t *at, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        *at++ = uint8_t(value >> shift);
    return at;
}

static uint8_t *put_be16(uint8_t *at, uint16_t value)
{
    *at++ = uint8_t(value >> 8);
    *at++ = uint8_t(value);
    return at;
}

static uint8_t *put_magic(uint8_t *at, const char *magic)
{
    std::memcpy(at, magic, MAGIC_BYTES);
    return at + MAGIC_BYTES;
}

void start_tile_datafile(safe_stream &out)
{
    uint8_t head[3 * MAGIC_BYTES];
    put_be32(put_magic(put_magic(head, PACKFILE_UNPACKED), DATAFILE_MAGIC), 0);
    safe_stream_write(out, head, sizeof head);
}

// The name property and the bitmap's header before tile n's pixels.
static uint8_t *put_object_header(uint8_t *at, int n)
{
    char name[TILE_NAME_BYTES + 1];
    std::snprintf(name, sizeof name, TILE_NAME_FORMAT, n);
    at = put_be32(put_magic(put_magic(at, PROPERTY_MAGIC), NAME_PROPERTY), TILE_NAME_BYTES);
    std::memcpy(at, name, TILE_NAME_BYTES);
    at = put_magic(at + TILE_NAME_BYTES, BITMAP_TYPE);
    at = put_be32(at, BITMAP_BYTES);  // stored size
    at = put_be32(at, BITMAP_BYTES);  // the same, positive: not compressed
    at = put_be16(at, COLOUR_DEPTH);
    at = put_be16(at, TILE_IMAGE_PX);
    return put_be16(at, TILE_IMAGE_PX);
}

// Properties the library keeps beside the name, each its head and its bytes.
static void add_properties(safe_stream &out, const std::vector<datafile_property> &properties)
{
    for (const datafile_property &p : properties) {
        uint8_t head[3 * MAGIC_BYTES];
        put_be32(put_be32(put_magic(head, PROPERTY_MAGIC), p.id), uint32_t(p.text.size()));
        safe_stream_write(out, head, sizeof head);
        safe_stream_write(out, p.text.data(), p.text.size());
    }
}

// The whole object is made in one buffer and handed over in one piece,
// after any properties besides its name: the library reads them in any order.
void add_tile_object(safe_stream &out, int n, const uint16_t *pixels, const std::vector<datafile_property> &properties)
{
    add_properties(out, properties);
    uint8_t object[OBJECT_HEADER_BYTES + 2 * TILE_PIXELS];
    uint8_t *at = put_object_header(object, n);
    for (int p = 0; p < TILE_PIXELS; ++p) {
        at[2 * p] = uint8_t(pixels[p]);
        at[2 * p + 1] = uint8_t(pixels[p] >> 8);
    }
    safe_stream_write(out, object, sizeof object);
}

void finish_tile_datafile(safe_stream &out, int count)
{
    uint8_t counted[MAGIC_BYTES];
    put_be32(counted, uint32_t(count));
    safe_stream_rewrite(out, COUNT_OFFSET, counted, sizeof counted);
}
