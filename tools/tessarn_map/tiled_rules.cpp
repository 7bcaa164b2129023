#include "tools/tessarn_map/tiled_rules.h"

#include <cstdio>

static bool fault(std::string &error, const std::string &text)
{
    error = text;
    return false;
}

static std::string hex_gid(uint32_t gid)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", gid);
    return hex;
}

bool tile_of_gid(uint32_t gid, long long firstgid, const std::string &where, uint16_t &tile, std::string &error)
{
    if (gid & GID_FLAG_BITS)
        return fault(error, where + " is a flipped or rotated tile (GID " + hex_gid(gid) +
                                "); tessarn tiles are never turned");
    if (gid == EMPTY_GID)
        return fault(error, where + " is empty (GID 0); every cell of a tessarn map holds a tile");
    const long long number = (long long)gid - firstgid;
    if (number < 0 || number > TILE_MAX)
        return fault(error, where + " is GID " + std::to_string(gid) + ", tile " + std::to_string(number) +
                                ", outside 0 to 65535 (firstgid " + std::to_string(firstgid) + ")");
    tile = uint16_t(number);
    return true;
}

bool pick_tile_layer(const std::vector<std::string> &names, size_t &index, std::string &error)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == LAYER_NAME) {
            index = i;
            return true;
        }
    if (names.empty())
        return fault(error, "has no tile layer");
    if (names.size() > 1)
        return fault(error, "has " + std::to_string(names.size()) + " tile layers and none is named \"map\"");
    index = 0;
    return true;
}
