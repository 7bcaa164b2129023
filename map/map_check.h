// Why a map file would or would not load: the facts behind the editor's
// verdict, for tools that report on a file rather than load it. The file
// is read and decoded by the editor's own map record code.
#pragma once
#include <cstddef>
#include <cstdint>

#include "map/map_record.h"

struct map_file_facts {
    map_read_result verdict;                  // what the editor's load would make of it
    long long size;                           // bytes in the file, -1 if it cannot be opened
    bool has_version;                         // the file reaches past the version field
    uint8_t version_bytes[MAP_VERSION_BYTES]; // as stored, valid if has_version
    float version;                            // the same bytes as a float
    bool has_cells;                           // cells holds the file's cells
};

// Reads the file at path. cells gets the stored cells whenever the file is
// long enough, even if the version is refused, so a report can show them.
map_file_facts check_map_file(const char *path, uint16_t *cells);
