// Cost of the undo history against the frame: recording a one-cell paint
// and a full fill, undoing each, and the check every pass makes when
// nothing changed, next to a plain copy of one 640 x 480 16-bit frame and
// the 16.7 ms a frame lasts at 60 Hz. Then the same records with the
// journal on, and a pass (a paint, its step and a frame copy) with the
// journal on a disk made slow against one without the journal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
    explicit journal_on(std::chrono::microseconds disk_delay = {})
    {
        char pattern[] = "/tmp/tessarn-bench-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        set_journal_disk_delay(disk_delay);
        start_journal(folder + "/bench.journal", -1);
        full_history();
        mark_map_saved();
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
                                      std::printf("  %-28s %10.0f ns %8.2f x copy %8.3f %% of a frame\n",
                                                  name.c_str(), ns, ns / copy_ns, 100 * ns / FRAME_NS_AT_60HZ);
                                  });
}
