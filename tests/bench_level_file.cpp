// Cost of a level's file against the frame: the save as the editor makes
// it (packed as it is made, written through the safe write with its
// backup, synced) and the open (read and unpacked straight into the
// cells), of a 2048 x 2048 level of 4 layers as a game has it and of one
// whose every cell differs, the worst a packer meets; and, beside them,
// the plain 100 x 100 level of the map file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "map/level_file.h"
#include "map/map_backup.h"
#include "tests/bench_frame_copy.h"

namespace {

constexpr int BIG_SIDE = 2048;
constexpr int BIG_LAYERS = 4;
constexpr double MS = 1e6;  // nanoseconds in a millisecond

// Ground of patches of like tiles, a layer of scattered props over it, a
// few walls above that and an empty top layer, some cells flipped.
level game_level()
{
    level lv = make_level(BIG_SIDE, BIG_SIDE, BIG_LAYERS);
    for (int x = 0; x < BIG_SIDE; ++x)
        for (int y = 0; y < BIG_SIDE; ++y) {
            const uint32_t i = cell_index(lv, x, y);
            lv.layers[0].cells[i] = tile_cell((x / 16 + y / 16 * 7) % 40);
            if ((x * 7 + y * 13) % 29 == 0)
                lv.layers[1].cells[i] = tile_cell(100 + (x + y) % 12) | ((x & 1) ? FLIP_H : 0);
            if (y % 64 == 10 && x % 128 < 100)
                lv.layers[2].cells[i] = tile_cell(200);
        }
    level_rebuilt(lv);
    return lv;
}

level noisy_level()
{
    level lv = make_level(BIG_SIDE, BIG_SIDE, BIG_LAYERS);
    std::mt19937 rng(7);
    for (tile_layer &layer : lv.layers)
        for (cell_t &c : layer.cells)
            c = tile_cell(int(rng() & CELL_TILE));
    level_rebuilt(lv);
    return lv;
}

level plain_level()
{
    level lv = plain_start_level();
    for (size_t i = 0; i < lv.layers[0].cells.size(); ++i)
        lv.layers[0].cells[i] = tile_cell(int(i % 52));
    level_rebuilt(lv);
    return lv;
}

const level &level_of(int which)
{
    static const level levels[] = {game_level(), noisy_level(), plain_level()};
    return levels[which];
}

// A folder of its own for the files a benchmark writes.
struct bench_folder {
    std::string path;
    bench_folder()
    {
        char pattern[] = "/tmp/tessarn-bench-level-XXXXXX";
        path = mkdtemp(pattern) ? pattern : "/tmp";
    }
    ~bench_folder() { std::system(("rm -rf " + path).c_str()); }
};

// Two levels in turn, so that every save replaces another level and keeps a backup.
void save_level_file(benchmark::State &state)
{
    const level &lv = level_of(int(state.range(0)));
    level other = lv;
    other.layers[0].cells[0] ^= 1;
    level_rebuilt(other);
    const bench_folder folder;
    const std::string path = folder.path + "/bench.level";
    std::string error;
    int n = 0;
    for (auto _ : state)
        if (!write_level_with_backup(path.c_str(), n++ % 2 ? other : lv, error))
            state.SkipWithError(error.c_str());
    state.counters["file_bytes"] = double(encode_level_file(lv).size());
}
BENCHMARK(save_level_file)->Arg(0)->Arg(1)->Arg(2);

void open_level_file(benchmark::State &state)
{
    const bench_folder folder;
    const std::string path = folder.path + "/bench.level";
    std::string error;
    write_level_file(path, level_of(int(state.range(0))), error);
    for (auto _ : state) {
        level lv;
        if (read_level_file(path.c_str(), lv, &error) != map_read_result::ok)
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(lv.content);
    }
}
BENCHMARK(open_level_file)->Arg(0)->Arg(1)->Arg(2);

const char *const LEVEL_NAMES[] = {"2048 x 2048 x 4, a game's", "2048 x 2048 x 4, every cell its own",
                                   "100 x 100, the map file"};

}  // namespace

int main(int argc, char **argv)
{
    return run_against_frame_copy(argc, argv, "Each file step, in milliseconds, against one 640 x 480 frame copy:",
                                  [](const std::string &name, double ns, double copy_ns) {
                                      const size_t slash = name.find('/');
                                      const char *what = slash == std::string::npos
                                                             ? ""
                                                             : LEVEL_NAMES[std::atoi(name.c_str() + slash + 1) % 3];
                                      std::printf("  %-16s %-38s %9.2f ms %10.0f x copy\n",
                                                  name.substr(0, slash).c_str(), what, ns / MS, ns / copy_ns);
                                  });
}
