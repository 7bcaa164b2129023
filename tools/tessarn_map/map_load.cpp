#include "tools/tessarn_map/map_load.h"

#include <cstdio>

std::string version_text(const map_file_facts &facts)
{
    char text[64];
    const uint8_t *b = facts.version_bytes;
    std::snprintf(text, sizeof text, "%.7g (bytes %02x %02x %02x %02x)", facts.version, b[0], b[1], b[2], b[3]);
    return text;
}

std::string verdict_text(const map_file_facts &facts)
{
    switch (facts.verdict) {
    case map_read_result::ok:
        if (facts.size > MAP_RECORD_SIZE)
            return "loads in the editor, which reads its first " + std::to_string(MAP_RECORD_SIZE) +
                   " bytes and ignores the rest";
        return "loads in the editor";
    case map_read_result::too_short:
        return "does not load in the editor: it is " + std::to_string(facts.size) +
               " bytes long and a map file needs " + std::to_string(MAP_RECORD_SIZE);
    case map_read_result::bad_version:
        return "does not load in the editor: its version " + version_text(facts) +
               " is neither 0.58 (bytes e1 7a 14 3f) nor from 0.55 up to below 0.56";
    case map_read_result::damaged:
        return "does not load in the editor: it is a level record the editor refuses";
    case map_read_result::missing:
        break;
    }
    return "cannot be read";
}

bool load_map_file(const std::string &path, map_cells_t &cells, std::string &error)
{
    cells.assign(MAP_RECORD_CELLS, 0);
    const map_file_facts facts = check_map_file(path.c_str(), cells.data());
    if (facts.verdict == map_read_result::ok)
        return true;
    error = facts.size < 0 ? "cannot open " + path : path + " " + verdict_text(facts);
    return false;
}
