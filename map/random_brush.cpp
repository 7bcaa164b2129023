#include "map/random_brush.h"

#include <algorithm>

void toggle_random_tile(random_set &set, int tile, double weight)
{
    const auto at = std::find(set.tiles.begin(), set.tiles.end(), tile);
    if (at == set.tiles.end()) {
        set.tiles.push_back(tile);
        set.weights.push_back(std::max(weight, 0.0));
        return;
    }
    set.weights.erase(set.weights.begin() + (at - set.tiles.begin()));
    set.tiles.erase(at);
}

bool random_tile_in(const random_set &set, int tile)
{
    return std::find(set.tiles.begin(), set.tiles.end(), tile) != set.tiles.end();
}

// SplitMix64: small, fast and well spread from any seed, 0 included.
uint64_t next_random(uint64_t &state)
{
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// A number in [0, 1) from the generator's top 53 bits, as many as a double holds.
static double unit_random(uint64_t &state) { return double(next_random(state) >> 11) * 0x1.0p-53; }

int pick_random_tile(const random_set &set, uint64_t &state)
{
    double total = 0;
    for (double w : set.weights)
        total += w;
    if (total <= 0)
        return set.tiles[next_random(state) % set.tiles.size()];
    double left = unit_random(state) * total;
    for (size_t i = 0; i < set.tiles.size(); ++i) {
        if (left < set.weights[i])
            return set.tiles[i];
        left -= set.weights[i];
    }
    // Rounding may leave a sliver past the last weight: it goes to the last tile that weighs anything.
    for (size_t i = set.tiles.size(); i-- > 0;)
        if (set.weights[i] > 0)
            return set.tiles[i];
    return set.tiles.back();
}
