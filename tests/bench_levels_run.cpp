// Cost of opening another level in one run, against the frame: the
// chooser's look at a folder (every file read as far as it takes to know
// whether it loads, every level's small picture made), and the switch
// itself, a level with unsaved changes closed (its copy written, its journal
// synced and set aside) and the other one taken up again as it was left.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "map/edit_history.h"
#include "map/level_choices.h"
#include "map/level_file.h"
#include "map/open_level.h"
#include "tests/bench_frame_copy.h"

namespace {

constexpr double MS = 1e6;              // nanoseconds in a millisecond
constexpr int PLAIN_LEVELS = 32;        // a game's folder of plain levels
constexpr int OTHER_FILES = 64;         // pictures, tilesets, notes beside them
constexpr size_t OTHER_BYTES = 256 << 10;
constexpr int BIG_SIDE = 2048, BIG_LAYERS = 4, BIG_LEVELS = 4;

struct bench_folder {
    std::string path;
    bench_folder()
    {
        char pattern[] = "/tmp/tessarn-bench-levels-XXXXXX";
        path = mkdtemp(pattern) ? pattern : "/tmp";
    }
    ~bench_folder() { std::system(("rm -rf " + path).c_str()); }
};

level patchy_level(int side, int layers, int seed)
{
    level lv = make_level(side, side, layers);
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            lv.layers[0].cells[cell_index(lv, x, y)] = tile_cell((x / 16 + y / 16 * 7 + seed) % 40);
    level_rebuilt(lv);
    return lv;
}

void write_file(const std::string &path, const std::vector<uint8_t> &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// Every file of the folder stamped anew, as if written since the last look.
void touch_all(const std::string &folder)
{
    std::system(("touch " + folder + "/*").c_str());
}

// Arg 0: plain levels among other files, 1: large levels of 4 layers; arg
// 1: the first look at them (each file changed since), or a look again.
void chooser_look(benchmark::State &state)
{
    const bench_folder folder;
    std::string error;
    if (state.range(0) == 0) {
        for (int i = 0; i < PLAIN_LEVELS; ++i)
            write_level_file(folder.path + "/level" + std::to_string(i) + ".map", patchy_level(100, 1, i), error);
        for (int i = 0; i < OTHER_FILES; ++i)
            write_file(folder.path + "/art" + std::to_string(i) + ".png", std::vector<uint8_t>(OTHER_BYTES, uint8_t(i)));
    } else {
        for (int i = 0; i < BIG_LEVELS; ++i)
            write_level_file(folder.path + "/big" + std::to_string(i) + ".map", patchy_level(BIG_SIDE, BIG_LAYERS, i),
                             error);
    }
    level_opening o = open_level(folder.path + (state.range(0) == 0 ? "/level0.map" : "/big0.map"), true);
    settle_kept_work(o, false);
    size_t listed = 0;
    for (auto _ : state) {
        if (state.range(1)) {
            state.PauseTiming();
            touch_all(folder.path);
            state.ResumeTiming();
        }
        listed = levels_to_open().levels.size();
    }
    state.counters["levels"] = double(listed);
    close_level(true);
}
BENCHMARK(chooser_look)->Args({0, 1})->Args({0, 0})->Args({1, 1})->Args({1, 0});

// Two large levels with unsaved changes, each opened in turn in place of the other.
void switch_levels(benchmark::State &state)
{
    const bench_folder folder;
    const int side = int(state.range(0)), layers = side > 100 ? BIG_LAYERS : 1;
    const std::string a = folder.path + "/a.map", b = folder.path + "/b.map";
    std::string error;
    write_level_file(a, patchy_level(side, layers, 1), error);
    write_level_file(b, patchy_level(side, layers, 2), error);
    level_opening o = open_level(a, true);
    settle_kept_work(o, false);
    for (const std::string &path : {b, a}) {
        set_level_cell(current_level(), 0, 0, tile_cell(45));
        record_step(current_level());
        close_level(true);
        level read;
        read_level_file(path.c_str(), read);
        level_opening next = open_another_level(path, std::move(read));
        settle_kept_work(next, false);
    }
    int n = 0;
    for (auto _ : state) {
        close_level(true);
        const level_opening back = open_another_level(n++ % 2 ? a : b, level{});
        if (!back.resumed)
            state.SkipWithError("the level did not come back as it was left");
    }
    close_level(true);
}
BENCHMARK(switch_levels)->Arg(100)->Arg(BIG_SIDE);

const char *what_of(const std::string &name)
{
    if (name.rfind("chooser_look/0/1", 0) == 0)
        return "32 plain levels, 64 other files: first";
    if (name.rfind("chooser_look/0/0", 0) == 0)
        return "the same again, nothing changed";
    if (name.rfind("chooser_look/1/1", 0) == 0)
        return "4 levels of 2048 x 2048 x 4: first";
    if (name.rfind("chooser_look/1/0", 0) == 0)
        return "the same again, nothing changed";
    if (name.rfind("frame_copy", 0) == 0)
        return "";
    if (name.rfind("switch_levels/100", 0) == 0)
        return "two unsaved 100 x 100 levels, in turn";
    return "two unsaved 2048 x 2048 x 4 levels, in turn";
}

}  // namespace

int main(int argc, char **argv)
{
    return run_against_frame_copy(argc, argv, "Each step, in milliseconds, against one 640 x 480 frame copy:",
                                  [](const std::string &name, double ns, double copy_ns) {
                                      const size_t slash = name.find('/');
                                      std::printf("  %-14s %-40s %9.2f ms %10.0f x copy\n",
                                                  name.substr(0, slash).c_str(), what_of(name), ns / MS,
                                                  ns / copy_ns);
                                  });
}
