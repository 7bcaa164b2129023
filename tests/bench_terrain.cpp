// Cost of painting with a terrain against the frame: one cell laid with
// its eight neighbours, in a field of the other terrain, for a corner set
// of the default set's size (31 tiles) and for one of 65536 tiles (the
// most a tile set holds, every tile a variant of the others), and a stroke
// across a 100-cell row, next to a plain copy of one 640 x 480 16-bit
// frame and the 16.7 ms a frame lasts at 60 Hz; and the worst a set can
// make it, a cell that no tile of a mixed set of 6561 matches.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "map/terrain.h"
#include "tests/bench_frame_copy.h"

namespace {

constexpr double FRAME_NS_AT_60HZ = 1e9 / 60;
constexpr int SIDE = 100;
constexpr int CORNER_WAYS = 16;

// Every way of giving the four corners terrain 1 or 2, repeated until the set holds `tiles`.
terrain_set corner_set(int tiles)
{
    std::vector<terrain_tile> all;
    for (int t = 0; t < tiles; ++t) {
        const int n = t % CORNER_WAYS;
        auto at = [&](int bit) { return uint8_t(n & bit ? 2 : 1); };
        all.push_back({t, {0, at(2), 0, at(4), 0, at(8), 0, at(1)}, 1});
    }
    return terrain_set_of(terrain_kind::corner, {1, 1}, all);
}

void paint_one_cell(benchmark::State &state)
{
    const terrain_set set = corner_set(int(state.range(0)));
    level lv = make_level(SIDE, SIDE, 1, 0);
    int terrain = 1;
    for (auto _ : state) {
        terrain = 3 - terrain;  // back and forth, so that every paint changes the nine cells
        benchmark::DoNotOptimize(paint_terrain_at(lv, 0, {SIDE / 2, SIDE / 2}, set, terrain));
        lv.changes.clear();
    }
}
BENCHMARK(paint_one_cell)->Arg(31)->Arg(65536);

// A mixed set of three terrains with a tile for each of its 6561 ways, and
// a cell painted where a fourth terrain meets them: no tile matches every
// place, so every way is looked at.
void paint_one_cell_no_tile_matching(benchmark::State &state)
{
    constexpr int TERRAINS = 3, WAYS = 6561;  // 3 to the 8th
    std::vector<terrain_tile> all;
    for (int t = 0; t < WAYS; ++t) {
        terrain_id id{};
        for (int p = 0, n = t; p < W_PLACES; ++p, n /= TERRAINS)
            id[p] = uint8_t(1 + n % TERRAINS);
        all.push_back({t, id, 1});
    }
    const terrain_set set = terrain_set_of(terrain_kind::mixed, {1, 1, 1, 1}, all);
    level lv = make_level(SIDE, SIDE, 1, 0);
    int terrain = 1;
    for (auto _ : state) {
        terrain = terrain == 4 ? 1 : 4;
        benchmark::DoNotOptimize(paint_terrain_at(lv, 0, {SIDE / 2, SIDE / 2}, set, terrain));
        lv.changes.clear();
    }
}
BENCHMARK(paint_one_cell_no_tile_matching);

void paint_stroke_across_the_level(benchmark::State &state)
{
    const terrain_set set = corner_set(int(state.range(0)));
    level lv = make_level(SIDE, SIDE, 1, 0);
    int terrain = 1;
    for (auto _ : state) {
        terrain = 3 - terrain;
        for (int x = 0; x < SIDE; ++x)
            paint_terrain_at(lv, 0, {x, SIDE / 2}, set, terrain);
        lv.changes.clear();
    }
}
BENCHMARK(paint_stroke_across_the_level)->Arg(31)->Arg(65536);

}  // namespace

int main(int argc, char **argv)
{
    return run_against_frame_copy(argc, argv, "Each paint against one 640 x 480 frame copy and a 60 Hz frame:",
                                  [](const std::string &name, double ns, double copy_ns) {
                                      std::printf("  %-44s %12.0f ns %9.2f x copy %8.3f %% of a frame\n",
                                                  name.c_str(), ns, ns / copy_ns, 100 * ns / FRAME_NS_AT_60HZ);
                                  });
}
