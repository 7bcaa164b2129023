// The map file record: 8 magic bytes, the version as a little-endian
// float, then the 10 000 cells little-endian in map_cells order.
// Plain C++, shared by the editor and the tessarn-map tool.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

constexpr int MAP_RECORD_SIZE = 20012;   // bytes in a map file
constexpr int MAP_RECORD_HEAD = 12;      // magic and version before the cells
constexpr char MAP_FILE_NAME[] = "vexa00.map";

using map_record = std::array<uint8_t, MAP_RECORD_SIZE>;

enum class map_read_result {
    ok,           // cells replaced
    missing,      // no file, not a regular file, or it cannot be opened or read
    too_short,    // fewer than MAP_RECORD_SIZE bytes
    bad_version,  // the version field fails the editor's test
};

// The record for the given 10 000 cells, with the editor's version.
map_record encode_map_record(const uint16_t *cells);
// Whether the editor accepts a record with these four version bytes:
// exactly its own version, or any version from 0.55 up to below 0.56.
bool version_accepted(const uint8_t *version_bytes);
// Decodes the first MAP_RECORD_SIZE of size bytes; writes cells only on ok.
// The magic is not examined and bytes past the record are ignored.
map_read_result decode_map_record(const uint8_t *bytes, size_t size, uint16_t *cells);
// Reads a map file; writes cells only on ok.
map_read_result read_map_file(const char *path, uint16_t *cells);
// Writes a map file through a fresh hidden file beside it that is synced
// and renamed over it, so a failure or crash leaves the old file whole.
// False if the new file could not be written whole (the old one is then
// untouched and nothing is left over), or if the folder could not be
// synced after the rename, when the new map is in place but may not last.
bool write_map_file(const char *path, const uint16_t *cells);
