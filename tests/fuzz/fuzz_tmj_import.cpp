// Imports Tiled JSON of any bytes: a refusal always says why, without a
// raw control character, and an accepted input exports to a Tiled map
// that imports to the very same cells.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/tessarn_map/tmj.h"

static void check(bool holds)
{
    if (!holds)
        std::abort();
}

static bool printable(const std::string &text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    map_cells_t cells;
    std::string error;
    if (!tmj_to_cells(text, cells, error)) {
        check(!error.empty() && printable(error));
        return 0;
    }
    check(cells.size() == size_t(MAP_CELLS));
    const atlas_info atlas{"fuzz.tiles.png", 400, 40, 10, 10};
    map_cells_t again;
    check(tmj_to_cells(cells_to_tmj(cells, atlas), again, error));
    check(again == cells);
    return 0;
}
