// Imports Tiled JSON of any bytes, held to the round trip of every importer.
#include <cstdint>
#include <string>

#include "tests/fuzz/import_round_trip.h"
#include "tools/tessarn_map/tmj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    map_tileset tileset;  // a picture of 10 tiles of 40 x 40 in a row
    tileset.name = "tiles", tileset.image = "fuzz.tiles.png", tileset.image_w = 400, tileset.image_h = 40;
    tileset.tile_w = tileset.tile_h = 40, tileset.tile_count = tileset.columns = 10;
    import_round_trip(std::string(reinterpret_cast<const char *>(data), size), tmj_to_level,
                      [&](const level &lv) { return level_to_tmj(lv, tileset); }, true);
    return 0;
}
