/*
 * Gathers what can be said about a map file, including one the editor would refuse. It reads the
 * head once and derives the verdict, the version and the cells from those same bytes, so the facts
 * agree with one another.
 */
#include "map/map_check.h"

#include <cstring>

map_file_facts check_map_file(const char *path, uint16_t *cells)
{
    map_file_facts facts{map_read_result::missing, -1, false, {}, 0.0f, false};
    const map_file_head found = read_map_file_head(path);
    facts.size = found.size;
    if (found.size < 0)
        return facts;

    const uint8_t *bytes = found.head.data();
    facts.verdict = decode_map_record(bytes, found.got, cells);
    facts.has_version = found.got >= size_t(MAP_RECORD_HEAD);
    if (facts.has_version) {
        std::memcpy(facts.version_bytes, bytes + MAP_VERSION_OFFSET, MAP_VERSION_BYTES);
        facts.version = record_version(facts.version_bytes);
    }
    // A refused version still has its cells, for a report to show.
    facts.has_cells = found.got == size_t(MAP_RECORD_SIZE);
    // decode_map_record leaves cells untouched when it refuses a version, so they are decoded
    // here.
    if (facts.has_cells && facts.verdict != map_read_result::ok)
        decode_record_cells(bytes, cells);
    return facts;
}
