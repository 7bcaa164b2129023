// A random brush: a set of tiles, each painted cell given one of them at
// random, weighed by each tile's probability (as Tiled's random mode
// weighs them), or evenly when none of them weighs anything. The numbers
// come from a small seeded generator, so that a seed given gives the same
// cells every time. Plain C++.
#pragma once
#include <cstdint>
#include <vector>

struct random_set {
    std::vector<int> tiles;       // in the order gathered, each once
    std::vector<double> weights;  // each tile's probability, 0 or more, beside it
};

// Takes the tile out of the set if it is in it, else puts it in with its weight.
void toggle_random_tile(random_set &set, int tile, double weight);
bool random_tile_in(const random_set &set, int tile);
// The next number of the generator whose state is `state`, which moves on.
uint64_t next_random(uint64_t &state);
// One tile of a set that holds any, as the weights say; state moves on.
int pick_random_tile(const random_set &set, uint64_t &state);
