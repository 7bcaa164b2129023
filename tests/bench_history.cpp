// Cost of the undo history against the frame: recording a one-cell paint
// and a full fill, undoing each, and the check every pass makes when
// nothing changed, next to a plain copy of one 640 x 480 16-bit frame and
// the 16.7 ms a frame lasts at 60 Hz. Then the same records with the
// journal on, and a pass (a paint, its step and a frame copy) with the
// journal on a disk made slow against one without the journal. Then a
// 2048 x 2048 level of 4 layers: a fill of a whole layer and its undo; and
// the journal's cost per step on levels of 100 x 100, 2048 x 2048 x 4 and
// 4096 x 4096, both the pass's part and the writer's, which writes the
// level afresh every 1000 records.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "map/edit_history.h"
#include "map/journal.h"
#include "map/recovery_copy.h"
#include "view/view_state.h"
#include "map/map_edit.h"
#include "map/map_grid.h"
#include "tests/bench_frame_copy.h"
#include "tests/test_support.h"
#include "view/frame_state.h"
#include "tests/level_access.h"

namespace {

constexpr double FRAME_NS_AT_60HZ = 1e9 / 60;

// A full history, so that each new step also drops the oldest.
void full_history()
{
    reset_editor();
    fresh_level();
    reset_history();
    for (int i = 0; i < HISTORY_STEPS; ++i) {
        paint_at({i % MAP_SIZE, i / MAP_SIZE}, 1 + i % 2);
        record_step();
    }
}

void record_nothing_changed(benchmark::State &state)
{
    full_history();
    for (auto _ : state)
        benchmark::DoNotOptimize(record_step());
}
BENCHMARK(record_nothing_changed);

void record_one_cell_paint(benchmark::State &state)
{
    full_history();
    int n = 0;
    for (auto _ : state) {
        paint_at({50, 50}, 1 + n++ % 2);
        benchmark::DoNotOptimize(record_step());
    }
}
BENCHMARK(record_one_cell_paint);

void record_full_fill(benchmark::State &state)
{
    full_history();
    int n = 0;
    for (auto _ : state) {
        fill_map(1 + n++ % 2);
        benchmark::DoNotOptimize(record_step());
    }
}
BENCHMARK(record_full_fill);

// Undo and redo apply the same step, so each iteration does one of them in turn.
void undo_of(benchmark::State &state, void (*change)())
{
    full_history();
    change();
    record_step();
    bool back = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(back ? undo_step() : redo_step());
        back = !back;
    }
}
BENCHMARK_CAPTURE(undo_of, one_cell_paint, [] { paint_at({50, 50}, 9); });
BENCHMARK_CAPTURE(undo_of, full_fill, [] { fill_map(9); });

constexpr std::chrono::milliseconds SLOW_DISK_WRITE(40);  // each journal write on the slow disk

// The journal on, in a folder of its own, while a benchmark runs.
class journal_on {
public:
    explicit journal_on(std::chrono::microseconds disk_delay = {}, const level *start = nullptr)
    {
        char pattern[] = "/tmp/tessarn-bench-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        set_journal_disk_delay(disk_delay);
        start_journal(folder + "/bench.journal", -1);
        if (start) {
            current_level() = *start;
            reset_history();
        } else {
            full_history();
        }
        mark_map_saved();
        sync_journal();
    }
    ~journal_on()
    {
        remove_journal();
        set_journal_disk_delay({});
        std::system(("rm -rf " + folder).c_str());
    }

private:
    std::string folder;
};

void journal_one_cell_paint(benchmark::State &state)
{
    const journal_on on;
    int n = 0;
    for (auto _ : state) {
        paint_at({50, 50}, 1 + n++ % 2);
        benchmark::DoNotOptimize(record_step());
    }
}
BENCHMARK(journal_one_cell_paint);

void journal_full_fill(benchmark::State &state)
{
    const journal_on on;
    int n = 0;
    for (auto _ : state) {
        fill_map(1 + n++ % 2);
        benchmark::DoNotOptimize(record_step());
    }
}
BENCHMARK(journal_full_fill);

// ---------------------------------------------------------------- large levels

constexpr int BIG_SIDE = 2048;
constexpr int BIG_LAYERS = 4;

// A level of the given side and layers, its first layer of patches of like tiles.
const level &level_sized(int side, int layers)
{
    static std::map<std::pair<int, int>, level> made;
    level &lv = made[{side, layers}];
    if (lv.width == 0) {
        lv = make_level(side, side, layers);
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y)
                lv.layers[0].cells[cell_index(lv, x, y)] = tile_cell((x / 16 + y / 16 * 7) % 40);
        level_rebuilt(lv);
    }
    return lv;
}

void big_level()
{
    current_level() = level_sized(BIG_SIDE, BIG_LAYERS);
    reset_history();
}

// F or CLS on the current layer, and its step.
void fill_whole_layer(benchmark::State &state)
{
    big_level();
    int n = 0;
    for (auto _ : state) {
        fill_map(current_level(), 1, 1 + n++ % 2);
        benchmark::DoNotOptimize(record_step());
    }
    reset_history();
}
BENCHMARK(fill_whole_layer)->Name("2048x4_fill_whole_layer");

void undo_whole_layer_fill(benchmark::State &state)
{
    big_level();
    fill_map(current_level(), 1, 9);
    record_step();
    bool back = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(back ? undo_step() : redo_step());
        back = !back;
    }
    reset_history();
}
BENCHMARK(undo_whole_layer_fill)->Name("2048x4_undo_whole_layer_fill");

// The same two with the journal on, as the editor runs: the pass copies the step for the writer.
void journal_fill_whole_layer(benchmark::State &state)
{
    const journal_on on({}, &level_sized(BIG_SIDE, BIG_LAYERS));
    int n = 0;
    for (auto _ : state) {
        fill_map(current_level(), 1, 1 + n++ % 2);
        benchmark::DoNotOptimize(record_step());
    }
}
BENCHMARK(journal_fill_whole_layer)->Name("2048x4_journal_fill_whole_layer");

void journal_undo_whole_layer_fill(benchmark::State &state)
{
    const journal_on on({}, &level_sized(BIG_SIDE, BIG_LAYERS));
    fill_map(current_level(), 1, 9);
    record_step();
    bool back = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(back ? undo_step() : redo_step());
        back = !back;
    }
}
BENCHMARK(journal_undo_whole_layer_fill)->Name("2048x4_journal_undo_whole_layer_fill");

// The pass's part of the journal's work on one one-cell step.
void journal_step_on(benchmark::State &state)
{
    const journal_on on({}, &level_sized(int(state.range(0)), int(state.range(1))));
    int n = 0;
    for (auto _ : state) {
        paint_at(current_level(), 0, {50, 50}, 1 + n++ % 2);
        benchmark::DoNotOptimize(record_step());
    }
}
BENCHMARK(journal_step_on)->Args({100, 1})->Args({BIG_SIDE, BIG_LAYERS})->Args({LEVEL_SIDE_MAX, 1});

constexpr int STEPS_A_ROUND = 100;  // steps handed over before the writer is waited for

// The whole of the journal's work on a one-cell step, the writer's
// included: its records written and synced and, every 1000 records, the
// level written afresh, all taken as a share of each step.
void journal_written_step_on(benchmark::State &state)
{
    const journal_on on({}, &level_sized(int(state.range(0)), int(state.range(1))));
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < STEPS_A_ROUND; ++i) {
            paint_at(current_level(), 0, {50, 50}, 1 + n++ % 2);
            record_step();
        }
        sync_journal();
    }
    state.SetItemsProcessed(state.iterations() * STEPS_A_ROUND);
}
BENCHMARK(journal_written_step_on)
    ->Args({100, 1})
    ->Args({BIG_SIDE, BIG_LAYERS})
    ->Args({LEVEL_SIDE_MAX, 1})
    ->Iterations(3 * HISTORY_STEPS / STEPS_A_ROUND);

// One pass's own work on the map and the frame: a paint, its step, a frame copy.
void paint_pass(BITMAP *target, int n)
{
    paint_at({n % MAP_SIZE, 50}, 1 + n % 2);
    record_step();
    blit(buffer, target, 0, 0, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
    benchmark::ClobberMemory();
}

void pass_of(benchmark::State &state, bool journal)
{
    start_allegro_without_display();
    BITMAP *target = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
    std::unique_ptr<journal_on> on;
    if (journal)
        on = std::make_unique<journal_on>(SLOW_DISK_WRITE);
    else
        full_history();
    int n = 0;
    double slowest = 0;  // the slowest pass, as frame pacing feels it
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        paint_pass(target, n++);
        slowest = std::max(slowest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["slowest_us"] = slowest;
    on.reset();
    destroy_bitmap(target);
}
BENCHMARK_CAPTURE(pass_of, without_journal, false);
BENCHMARK_CAPTURE(pass_of, journal_on_slow_disk, true);

}  // namespace

int main(int argc, char **argv)
{
    return run_against_frame_copy(argc, argv, "Each step against one 640 x 480 frame copy and a 60 Hz frame:",
                                  [](const std::string &name, double ns, double copy_ns) {
                                      // A round of the writer's benchmark is so many steps.
                                      const bool round = name.rfind("journal_written_step_on", 0) == 0;
                                      ns /= round ? STEPS_A_ROUND : 1;
                                      std::printf("  %-44s %10.0f ns %8.2f x copy %8.3f %% of a frame\n",
                                                  name.c_str(), ns, ns / copy_ns, 100 * ns / FRAME_NS_AT_60HZ);
                                  });
}
