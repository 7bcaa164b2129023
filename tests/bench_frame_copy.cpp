/*
 * Times a blit of one whole frame and sets the run's other benchmarks against it. The reporter
 * prints as usual while keeping one time per benchmark name; once all have run, those times go to
 * the caller's line function in name order, the frame copy's own among them.
 */
#include "tests/bench_frame_copy.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>

#include "tests/test_support.h"
#include "view/frame_state.h"

namespace {

const char FRAME_COPY[] = "frame_copy";

void frame_copy(benchmark::State &state)
{
    start_allegro_without_display();
    BITMAP *target = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
    for (auto _ : state) {
        blit(buffer, target, 0, 0, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
        // Makes the copied pixels count as used, so the compiler cannot drop the blit.
        benchmark::ClobberMemory();
    }
    destroy_bitmap(target);
}
BENCHMARK(frame_copy)->Name(FRAME_COPY);

// Prints as usual and keeps each benchmark's time per iteration; with
// repetitions, the median of them.
class keeping_reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns_per_iteration;

    // Colour only on a terminal, so that saved figures stay readable.
    keeping_reporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.iterations > 0;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // The run name is the same for repetitions and their median, so with 5 repetitions
            // each time overwrites the last and the median, reported after them, stays.
            if (single || median)
                ns_per_iteration[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }
};

}  // namespace

int run_against_frame_copy(int argc, char **argv, const char *heading, result_line line)
{
    benchmark::Initialize(&argc, argv);
    keeping_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto copy = reporter.ns_per_iteration.find(FRAME_COPY);
    // A command-line filter may leave the frame copy out; then there is nothing to divide by, and
    // heading and lines are skipped.
    if (copy != reporter.ns_per_iteration.end() && copy->second > 0) {
        std::printf("\n%s\n", heading);
        for (const auto &[name, ns] : reporter.ns_per_iteration)
            line(name, ns, copy->second);
    }
    benchmark::Shutdown();
    return 0;
}
