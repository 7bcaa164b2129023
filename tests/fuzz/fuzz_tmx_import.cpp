// Imports Tiled XML of any bytes, held to the round trip of every importer;
// the export goes out in the layer encoding the input's size picks, so
// every packing is taken back in too.
#include <cstdint>
#include <string>

#include "tests/fuzz/import_round_trip.h"
#include "tools/tessarn_map/tmx_read.h"
#include "tools/tessarn_map/tmx_write.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    map_tileset tileset;  // a picture of 10 tiles of 40 x 40 in a row
    tileset.name = "tiles", tileset.image = "fuzz.tiles.png", tileset.image_w = 400, tileset.image_h = 40;
    tileset.tile_w = tileset.tile_h = 40, tileset.tile_count = tileset.columns = 10;
    const layer_encoding encodings[] = {layer_encoding::csv, layer_encoding::base64, layer_encoding::zlib,
                                        layer_encoding::gzip, layer_encoding::zstd};
    const layer_encoding encoding = encodings[size % 5];
    import_round_trip(std::string(reinterpret_cast<const char *>(data), size), tmx_to_level,
                      [&](const level &lv) {
                          std::string text, error;
                          hold(level_to_tmx(lv, tileset, encoding, text, error));
                          return text;
                      },
                      true);
    return 0;
}
