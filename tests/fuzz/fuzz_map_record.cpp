// Decodes records of any bytes: nothing read outside the input, cells
// written only when the record is accepted, and exactly its cells.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "map/map_record.h"

static void check(bool holds)
{
    if (!holds)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static uint16_t cells[MAP_RECORD_CELLS];
    static uint16_t before[MAP_RECORD_CELLS];
    for (int i = 0; i < MAP_RECORD_CELLS; ++i)
        before[i] = cells[i] = uint16_t(i * 40503u);

    map_read_result result = decode_map_record(data, size, cells);

    bool long_enough = size >= size_t(MAP_RECORD_SIZE);
    bool accepted = long_enough && version_accepted(data + 8);
    check((result == map_read_result::ok) == accepted);
    check(long_enough || result == map_read_result::too_short);
    if (result != map_read_result::ok) {
        check(std::memcmp(cells, before, sizeof cells) == 0);
        return 0;
    }
    map_record again = encode_map_record(cells);
    check(std::memcmp(again.data() + MAP_RECORD_HEAD, data + MAP_RECORD_HEAD,
                      MAP_RECORD_SIZE - MAP_RECORD_HEAD) == 0);
    return 0;
}
