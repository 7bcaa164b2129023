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
    const atlas_info atlas{"fuzz.tiles.png", 400, 40, 10, 10};
    const layer_encoding encodings[] = {layer_encoding::csv, layer_encoding::base64, layer_encoding::zlib,
                                        layer_encoding::gzip, layer_encoding::zstd};
    const layer_encoding encoding = encodings[size % 5];
    import_round_trip(std::string(reinterpret_cast<const char *>(data), size), tmx_to_cells,
                      [&](const map_cells_t &cells) {
                          std::string text, error;
                          hold(cells_to_tmx(cells, atlas, encoding, text, error));
                          return text;
                      });
    return 0;
}
