// The map file record: 8 magic bytes, the version as a little-endian
// float, then the 10 000 cells of a plain 100 x 100 level little-endian,
// column by column. Plain C++, shared by the editor and the tessarn-map tool.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "map/level.h"

constexpr int MAP_RECORD_SIDE = PLAIN_LEVEL_SIDE;                    // cells a side the record holds
constexpr int MAP_RECORD_CELLS = MAP_RECORD_SIDE * MAP_RECORD_SIDE;  // tile numbers in the record
constexpr int MAP_RECORD_SIZE = 20012;   // bytes in a map file
constexpr int MAP_RECORD_HEAD = 12;      // magic and version before the cells
constexpr int MAP_VERSION_OFFSET = 8;    // the version follows the 8 magic bytes
constexpr int MAP_VERSION_BYTES = 4;     // a little-endian single-precision float
constexpr char MAP_FILE_NAME[] = "vexa00.map";  // the map's path when the user names none

using map_record = std::array<uint8_t, MAP_RECORD_SIZE>;

// Cell (x, y) of the record's 100 x 100, column by column.
inline int record_index(int x, int y) { return x * MAP_RECORD_SIDE + y; }

enum class map_read_result {
    ok,           // cells replaced
    missing,      // no file, not a regular file, or it cannot be opened or read
    too_short,    // fewer than MAP_RECORD_SIZE bytes
    bad_version,  // the version field fails the editor's test
    damaged,      // a level record that is cut short, damaged, too large or of an unknown form
};

// The record for the given 10 000 cells, with the editor's version.
map_record encode_map_record(const uint16_t *cells);
// Whether the editor accepts a record with these four version bytes:
// exactly its own version, or any version from 0.55 up to below 0.56.
bool version_accepted(const uint8_t *version_bytes);
// The four version bytes as the float they hold.
float record_version(const uint8_t *version_bytes);
// Decodes the first MAP_RECORD_SIZE of size bytes; writes cells only on ok.
// The magic is not examined and bytes past the record are ignored.
map_read_result decode_map_record(const uint8_t *bytes, size_t size, uint16_t *cells);
// The cells of a whole record, whatever its version says.
void decode_record_cells(const uint8_t *record, uint16_t *cells);

// What a read of a map file finds: the bytes the editor looks at, and the
// size of the whole file.
struct map_file_head {
    long long size;   // bytes in the file, -1 if it is no regular file or cannot be read
    size_t got;       // bytes read into head: the file's first, at most MAP_RECORD_SIZE
    map_record head;
};
// Reads a map file's first record's worth of bytes, never blocking on a
// FIFO and reading only a regular file.
map_file_head read_map_file_head(const char *path);
// Reads a map file; writes cells only on ok.
map_read_result read_map_file(const char *path, uint16_t *cells);
// Writes a map file through safe_write, so a failure or crash leaves the
// old file whole. True: the new map is in place; false: the old file is
// untouched and nothing is left over.
bool write_map_file(const char *path, const uint16_t *cells);
// The same, with what failed in error.
bool write_map_file(const char *path, const uint16_t *cells, std::string &error);

