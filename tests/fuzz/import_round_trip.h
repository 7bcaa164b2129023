// What every import fuzzer holds the importer to: a refusal always says
// why, without a raw control character, and an accepted input exports to
// a text that imports to the very same cells.
#pragma once
#include <cstdlib>
#include <string>

#include "tools/tessarn_map/tool_args.h"
#include "tests/level_access.h"

inline void hold(bool holds)
{
    if (!holds)
        std::abort();
}

inline bool printable(const std::string &text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

// import(text, cells, error) -> bool; export_again(cells) -> text.
template <class Import, class Export>
void import_round_trip(const std::string &text, Import import, Export export_again)
{
    map_cells_t cells;
    std::string error;
    if (!import(text, cells, error)) {
        hold(!error.empty() && printable(error));
        return;
    }
    hold(cells.size() == size_t(MAP_CELLS));
    map_cells_t again;
    hold(import(export_again(cells), again, error));
    hold(again == cells);
}
