/*
 * Converts between an array of cells and the fixed-size map record, and reads and writes that
 * record as a file. Numbers are built byte by byte, low byte first, so the layout does not depend
 * on the machine's byte order. Reading takes the head of the file, checks its length and then its
 * version, and only then decodes the cells.
 */
#include "map/map_record.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "io/regular_file.h"
#include "io/safe_write.h"
#include "map/editor_state.h"

static_assert(std::numeric_limits<float>::is_iec559, "the file stores an IEEE 754 float");
static_assert(MAP_RECORD_SIZE == MAP_RECORD_HEAD + 2 * MAP_RECORD_CELLS, "head then two bytes a cell");

constexpr char MAP_MAGIC[] = "TESSARN";     // written with its zero byte, never checked on read
constexpr int OLD_VERSION_HUNDREDTHS = 55;  // files of version 0.55 share the layout

// Copies the bytes, since reading a float through an integer pointer is undefined in C++.
static uint32_t float_bits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

static float bits_float(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

static uint32_t get_le32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

static void put_le32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

map_record encode_map_record(const uint16_t *cells)
{
    // Starts as zeros, so head bytes that are not written below have a fixed value.
    map_record rec{};
    std::memcpy(rec.data(), MAP_MAGIC, sizeof MAP_MAGIC);
    put_le32(rec.data() + MAP_VERSION_OFFSET, float_bits(EDITOR_VERSION));
    uint8_t *out = rec.data() + MAP_RECORD_HEAD;
    for (int i = 0; i < MAP_RECORD_CELLS; ++i) {
        // A cell of 0x1234 is stored as 0x34, then 0x12.
        out[2 * i] = uint8_t(cells[i]);
        out[2 * i + 1] = uint8_t(cells[i] >> 8);
    }
    return rec;
}

bool version_accepted(const uint8_t *version_bytes)
{
    uint32_t bits = get_le32(version_bytes);
    // The current version must match bit for bit; only the older one is compared by its
    // hundredths.
    if (bits == float_bits(EDITOR_VERSION))
        return true;
    // The product is formed in double so that it is exact; NaN and
    // infinities fail the comparison, so nothing is cast out of range.
    double hundredths = std::trunc(double(bits_float(bits)) * 100.0);
    // The float nearest 0.55 lies slightly above it, so the product is just over 55 and truncates
    // to 55. Other values from there up to just below 0.56 pass too.
    return hundredths == OLD_VERSION_HUNDREDTHS;
}

float record_version(const uint8_t *version_bytes) { return bits_float(get_le32(version_bytes)); }

void decode_record_cells(const uint8_t *record, uint16_t *cells)
{
    const uint8_t *in = record + MAP_RECORD_HEAD;
    for (int i = 0; i < MAP_RECORD_CELLS; ++i)
        cells[i] = uint16_t(in[2 * i] | in[2 * i + 1] << 8);
}

// Writes to cells only when the result is ok. The length test comes first, as the version and
// cells are read at fixed places; bytes past the record are ignored.
map_read_result decode_map_record(const uint8_t *bytes, size_t size, uint16_t *cells)
{
    if (size < size_t(MAP_RECORD_SIZE))
        return map_read_result::too_short;
    if (!version_accepted(bytes + MAP_VERSION_OFFSET))
        return map_read_result::bad_version;
    decode_record_cells(bytes, cells);
    return map_read_result::ok;
}

// Reads up to size bytes; returns the count read, or -1 on a read error.
static long read_fully(int fd, uint8_t *out, size_t size)
{
    size_t got = 0;
    // One read may return less than was asked for, so it goes on until the buffer is full or the
    // file ends.
    while (got < size) {
        ssize_t n = read(fd, out + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += size_t(n);
    }
    return long(got);
}

map_file_head read_map_file_head(const char *path)
{
    map_file_head found{-1, 0, {}};
    // A regular file only, so that a FIFO of that name cannot stall the editor.
    std::string problem;
    struct stat st;
    const int fd = open_regular_file(path, problem, &st);
    if (fd < 0)
        return found;
    const long got = read_fully(fd, found.head.data(), found.head.size());
    close(fd);
    // After a read error size stays -1, as when the file cannot be opened, so read_map_file
    // reports both as missing. Otherwise size is the whole file's length, while got counts the
    // bytes held in head.
    if (got >= 0) {
        found.size = static_cast<long long>(st.st_size);
        found.got = size_t(got);
    }
    return found;
}

map_read_result read_map_file(const char *path, uint16_t *cells)
{
    const map_file_head found = read_map_file_head(path);
    if (found.size < 0)
        return map_read_result::missing;
    return decode_map_record(found.head.data(), found.got, cells);
}

bool write_map_file(const char *path, const uint16_t *cells, std::string &error)
{
    const map_record rec = encode_map_record(cells);
    return safe_write(path, rec.data(), rec.size(), error);
}

// For callers that need only success or failure; the error text is dropped.
bool write_map_file(const char *path, const uint16_t *cells)
{
    std::string error;
    return write_map_file(path, cells, error);
}
