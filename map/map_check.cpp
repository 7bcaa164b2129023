#include "map/map_check.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

static long long file_size(std::FILE *file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    long long size = std::ftell(file);
    std::rewind(file);
    return size;
}

// The editor only ever reads the first record's worth of bytes.
static std::vector<uint8_t> read_head(std::FILE *file)
{
    std::vector<uint8_t> bytes(MAP_RECORD_SIZE);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    return bytes;
}

static float float_from_le(const uint8_t *b)
{
    uint32_t bits = b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Decodes the cells of a full record whatever its version, by giving a copy
// the editor's own version bytes: the record code stays the one decoder.
static bool decode_any_version(std::vector<uint8_t> bytes, uint16_t *cells)
{
    static const uint16_t no_cells[(MAP_RECORD_SIZE - MAP_RECORD_HEAD) / 2] = {};
    const map_record own = encode_map_record(no_cells);
    std::memcpy(bytes.data() + MAP_VERSION_OFFSET, own.data() + MAP_VERSION_OFFSET, MAP_VERSION_BYTES);
    return decode_map_record(bytes.data(), bytes.size(), cells) == map_read_result::ok;
}

map_file_facts check_map_file(const char *path, uint16_t *cells)
{
    map_file_facts facts{map_read_result::missing, -1, false, {}, 0.0f, false};
    struct stat info;
    std::FILE *file = stat(path, &info) == 0 && S_ISREG(info.st_mode) ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return facts;
    facts.size = file_size(file);
    std::vector<uint8_t> bytes = read_head(file);
    std::fclose(file);

    facts.verdict = decode_map_record(bytes.data(), bytes.size(), cells);
    facts.has_version = bytes.size() >= MAP_RECORD_HEAD;
    if (facts.has_version) {
        std::memcpy(facts.version_bytes, bytes.data() + MAP_VERSION_OFFSET, MAP_VERSION_BYTES);
        facts.version = float_from_le(facts.version_bytes);
    }
    facts.has_cells = facts.verdict == map_read_result::ok ||
                      (bytes.size() == MAP_RECORD_SIZE && decode_any_version(bytes, cells));
    return facts;
}
