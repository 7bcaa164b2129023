// Imports CSV of any bytes, held to the round trip of every importer.
#include <cstdint>
#include <string>

#include "tests/fuzz/import_round_trip.h"
#include "tools/tessarn_map/csv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    import_round_trip(std::string(reinterpret_cast<const char *>(data), size), csv_to_level,
                      [](const level &lv) { return layer_to_csv(lv, 0); }, false);
    return 0;
}
