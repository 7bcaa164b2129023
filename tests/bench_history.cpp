// Cost of the undo history against the frame: recording a one-cell paint
// and a full fill, undoing each, and the check every pass makes when
// nothing changed, next to a plain copy of one 640 x 480 16-bit frame and
// the 16.7 ms a frame lasts at 60 Hz.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "map/edit_history.h"
#include "view/view_state.h"
#include "map/map_edit.h"
#include "map/map_grid.h"
#include "tests/bench_frame_copy.h"
#include "tests/test_support.h"
#include "view/frame_state.h"

namespace {

constexpr double FRAME_NS_AT_60HZ = 1e9 / 60;

// A full history, so that each new step also drops the oldest.
void full_history()
{
    reset_editor();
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

}  // namespace

int main(int argc, char **argv)
{
    return run_against_frame_copy(argc, argv, "Each step against one 640 x 480 frame copy and a 60 Hz frame:",
                                  [](const std::string &name, double ns, double copy_ns) {
                                      std::printf("  %-28s %10.0f ns %8.2f x copy %8.3f %% of a frame\n",
                                                  name.c_str(), ns, ns / copy_ns, 100 * ns / FRAME_NS_AT_60HZ);
                                  });
}
