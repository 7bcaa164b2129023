#include "map/level_file.h"

#include "io/regular_file.h"
#include "map/level_record.h"

std::vector<uint8_t> encode_level_file(const level &lv)
{
    if (!level_is_plain(lv))
        return encode_level_record(lv);
    std::vector<uint16_t> tiles(MAP_RECORD_CELLS);
    for (int i = 0; i < MAP_RECORD_CELLS; ++i)
        tiles[i] = uint16_t(tile_of(lv.layers[0].cells[i]));
    const map_record rec = encode_map_record(tiles.data());
    return std::vector<uint8_t>(rec.begin(), rec.end());
}

static const char *plain_refusal(map_read_result result)
{
    switch (result) {
    case map_read_result::too_short: return "it is shorter than a map file";
    case map_read_result::bad_version: return "its version is not one this editor reads";
    default: return "it cannot be read";
    }
}

map_read_result decode_level_file(const uint8_t *bytes, size_t size, level &lv, std::string *why)
{
    std::string reason;
    if (is_level_record(bytes, size)) {
        if (decode_level_record(bytes, size, lv, reason))
            return map_read_result::ok;
        if (why)
            *why = reason;
        return map_read_result::damaged;
    }
    std::vector<uint16_t> tiles(MAP_RECORD_CELLS);
    const map_read_result result = decode_map_record(bytes, size, tiles.data());
    if (result != map_read_result::ok) {
        if (why)
            *why = plain_refusal(result);
        return result;
    }
    lv = plain_start_level();
    std::copy(tiles.begin(), tiles.end(), lv.layers[0].cells.begin());
    level_rebuilt(lv);
    return result;
}

// The map file's rules read only its first record's worth of bytes, so a
// long file with a map at its start still loads; a level record is read whole.
map_read_result read_level_file(const char *path, level &lv, std::string *why)
{
    const map_file_head found = read_map_file_head(path);
    if (found.size < 0) {
        if (why)
            *why = "it is not a regular file, or it cannot be read";
        return map_read_result::missing;
    }
    if (!is_level_record(found.head.data(), found.got))
        return decode_level_file(found.head.data(), found.got, lv, why);
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!read_regular_file(path, LEVEL_RECORD_BYTES_MAX + LEVEL_RECORD_HEAD, bytes, problem)) {
        if (why)
            *why = problem;
        return map_read_result::damaged;
    }
    return decode_level_file(bytes.data(), bytes.size(), lv, why);
}
