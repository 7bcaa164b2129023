// Imports Tiled JSON of any bytes, held to the round trip of every importer.
#include <cstdint>
#include <string>

#include "tests/fuzz/import_round_trip.h"
#include "tools/tessarn_map/tmj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const atlas_info atlas{"fuzz.tiles.png", 400, 40, 10, 10};
    import_round_trip(std::string(reinterpret_cast<const char *>(data), size), tmj_to_cells,
                      [&](const map_cells_t &cells) { return cells_to_tmj(cells, atlas); });
    return 0;
}
