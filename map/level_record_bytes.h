// The parts of the level record that its writer and its reader share: the
// fixed bytes of its head, the fields' order, and the little-endian words.
// Plain C++; level_record.h is what other code uses.
#pragma once
#include <cstdint>

namespace level_record_bytes {

constexpr char MAGIC[] = "TESSARN";            // with its zero byte, as the map file begins
constexpr uint32_t VERSION_BITS = 0x3f800000;  // 1.0f, which the map file's reader refuses
constexpr char TAG[] = "LEVL";
constexpr int TAG_OFFSET = 12;
constexpr int FIELDS_OFFSET = TAG_OFFSET + 4;  // the head's numbers, in head's order
constexpr uint32_t PACK_NONE = 0, PACK_ZSTD = 1;
constexpr uint32_t TEXT_MAX = 1u << 16;        // bytes of one name, type or value
constexpr bool HOST_LITTLE_ENDIAN = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;  // cells are copied as they lie

struct head {
    uint32_t form, width, height, tile_layers, object_layers, cell_w, cell_h, next_id, packing;
    uint64_t stored, unpacked;
    uint32_t crc;
};

inline void put32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
inline uint32_t get32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint64_t get64(const uint8_t *p) { return uint64_t(get32(p)) | uint64_t(get32(p + 4)) << 32; }

}  // namespace level_record_bytes
