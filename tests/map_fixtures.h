// Maps the file tests write and read back: cells that show any byte slip,
// and the record the editor writes for them.
#pragma once
#include <cstdint>
#include <vector>

#include "map/editor_state.h"
#include "map/map_record.h"
#include "tests/level_access.h"

// Cells that differ from each other and use both bytes, 65535 included.
inline std::vector<uint16_t> spread_cells()
{
    std::vector<uint16_t> cells(MAP_CELLS);
    for (int i = 0; i < MAP_CELLS; ++i)
        cells[i] = uint16_t(65535 - i * 6551);
    return cells;
}

inline std::vector<uint8_t> record_bytes(const std::vector<uint16_t> &cells)
{
    map_record rec = encode_map_record(cells.data());
    return std::vector<uint8_t>(rec.begin(), rec.end());
}
