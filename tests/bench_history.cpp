// Cost of the undo history against the frame: recording a one-cell paint
// and a full fill, undoing each, and the check every pass makes when
// nothing changed, next to a plain copy of one 640 x 480 16-bit frame and
// the 16.7 ms a frame lasts at 60 Hz.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include <unistd.h>

#include "map/edit_history.h"
#include "map/editor_state.h"
#include "map/map_edit.h"
#include "map/map_grid.h"
#include "tests/test_support.h"
#include "view/frame_state.h"

namespace {

const char FRAME_COPY[] = "frame_copy";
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

void frame_copy(benchmark::State &state)
{
    start_allegro_without_display();
    BITMAP *target = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
    for (auto _ : state) {
        blit(buffer, target, 0, 0, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
        benchmark::ClobberMemory();
    }
    destroy_bitmap(target);
}
BENCHMARK(frame_copy)->Name(FRAME_COPY);

// Prints as usual and keeps each benchmark's time per iteration; with
// repetitions, the median of them.
class frame_share_reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns_per_iteration;

    frame_share_reporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.iterations > 0;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (single || median)
                ns_per_iteration[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }
};

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    frame_share_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto copy = reporter.ns_per_iteration.find(FRAME_COPY);
    if (copy == reporter.ns_per_iteration.end() || copy->second <= 0)
        return 0;
    std::printf("\nEach step against one %d x %d frame copy and a 60 Hz frame:\n", SCREEN_W_PX, SCREEN_H_PX);
    for (const auto &[name, ns] : reporter.ns_per_iteration)
        std::printf("  %-28s %10.0f ns %8.2f x copy %8.3f %% of a frame\n", name.c_str(), ns, ns / copy->second,
                    100 * ns / FRAME_NS_AT_60HZ);
    benchmark::Shutdown();
    return 0;
}
