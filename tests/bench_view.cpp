// Cost of composing one frame in each zoom mode, as the frame loop does it
// and by the straightforward reference, against a plain copy of one
// 640 x 480 16-bit frame into another, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include <unistd.h>

#include "view/frame_state.h"
#include "map/editor_state.h"
#include "tests/frame_reference.h"
#include "tests/test_support.h"
#include "view/map_view.h"

namespace {

const char FRAME_COPY[] = "frame_copy";

// Every tile of the datafile, scattered, with the start windows and selection.
void varied_state(int zoom)
{
    start_allegro_without_display();
    for (int i = 0; i < MAP_CELLS; ++i)
        map_cells[i] = (i * 37 + i / MAP_SIZE * 11) % TEST_TILE_COUNT;
    zoom_mode = zoom;
    view_x = 3, view_y = 5;
    current_tile = 17;
    grid_flag = -1;
    sel_x1 = 1, sel_y1 = 1, sel_x2 = 5, sel_y2 = 5;
    panel_x = 0, panel_y = 0;
    radar_x = 0, radar_y = 120;
}

void draw_frame_zoom(benchmark::State &state)
{
    varied_state(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        clear_frame_background();
        draw_frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(draw_frame_zoom)->Arg(ZOOM_NEAR)->Arg(ZOOM_FAR);

void reference_frame_zoom(benchmark::State &state)
{
    varied_state(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        draw_frame_reference();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(reference_frame_zoom)->Arg(ZOOM_NEAR)->Arg(ZOOM_FAR);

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

// Prints as usual and keeps each benchmark's time per iteration for the
// ratios; with repetitions, the median of them.
class ratio_reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns_per_iteration;

    // Colour only on a terminal, so that saved figures stay readable.
    ratio_reporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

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
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto copy = reporter.ns_per_iteration.find(FRAME_COPY);
    if (copy == reporter.ns_per_iteration.end() || copy->second <= 0)
        return 0;
    std::printf("\nTime per frame relative to one %d x %d frame copy:\n", SCREEN_W_PX, SCREEN_H_PX);
    for (const auto &[name, ns] : reporter.ns_per_iteration)
        std::printf("  %-24s %8.1f x\n", name.c_str(), ns / copy->second);
    benchmark::Shutdown();
    return 0;
}
