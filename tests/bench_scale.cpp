// The present step's enlargement of the 640 x 480 frame, 16-bit, by 2, 3
// and 4, against a plain copy of a frame of the enlarged size, and the
// library's general stretch_blit beside them; measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "app/frame_scale.h"
#include "tests/bench_frame_copy.h"
#include "tests/test_support.h"
#include "view/frame_state.h"

namespace {

// A frame with every pixel different from its neighbour, so nothing is uniform.
BITMAP *varied_frame(int w, int h)
{
    BITMAP *frame = create_bitmap_ex(16, w, h);
    // Neighbours differ by 31 across and 17 down, and the mask wraps the sum to 16 bits, since a
    // wide enlarged frame passes 65535: x = 2559 alone gives 79329.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            putpixel(frame, x, y, (x * 31 + y * 17) & 0xffff);
    return frame;
}

void scale_step(benchmark::State &state)
{
    // Comes before the first create_bitmap_ex, which needs the library set up.
    start_allegro_without_display();
    const int n = int(state.range(0));
    BITMAP *frame = varied_frame(SCREEN_W_PX, SCREEN_H_PX);
    BITMAP *target = create_bitmap_ex(16, n * SCREEN_W_PX, n * SCREEN_H_PX);
    for (auto _ : state) {
        scale_frame(frame, target, n);
        // Makes the compiler treat the target's pixels as read, so the writes can't be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    destroy_bitmap(target);
    destroy_bitmap(frame);
}
BENCHMARK(scale_step)->DenseRange(2, 4);

// The source already has the enlarged size, so this writes as many pixels as scale_step does for
// the same n and serves as the divisor in main's ratios.
void enlarged_copy(benchmark::State &state)
{
    start_allegro_without_display();
    const int n = int(state.range(0));
    BITMAP *frame = varied_frame(n * SCREEN_W_PX, n * SCREEN_H_PX);
    BITMAP *target = create_bitmap_ex(16, n * SCREEN_W_PX, n * SCREEN_H_PX);
    for (auto _ : state) {
        blit(frame, target, 0, 0, 0, 0, frame->w, frame->h);
        benchmark::ClobberMemory();
    }
    destroy_bitmap(target);
    destroy_bitmap(frame);
}
BENCHMARK(enlarged_copy)->DenseRange(2, 4);

// Same frame and target sizes as scale_step, so the two times differ only by the routine called.
void library_stretch(benchmark::State &state)
{
    start_allegro_without_display();
    const int n = int(state.range(0));
    BITMAP *frame = varied_frame(SCREEN_W_PX, SCREEN_H_PX);
    BITMAP *target = create_bitmap_ex(16, n * SCREEN_W_PX, n * SCREEN_H_PX);
    for (auto _ : state) {
        stretch_blit(frame, target, 0, 0, frame->w, frame->h, 0, 0, target->w, target->h);
        benchmark::ClobberMemory();
    }
    destroy_bitmap(target);
    destroy_bitmap(frame);
}
BENCHMARK(library_stretch)->DenseRange(2, 4);

// Filled by keep during the run and read by main afterwards, under names such as "scale_step/2".
std::map<std::string, double> kept_ns;  // each benchmark's time per iteration, by name

void keep(const std::string &name, double ns, double) { kept_ns[name] = ns; }

}  // namespace

int main(int argc, char **argv)
{
    run_against_frame_copy(argc, argv, "", keep);
    std::printf("Enlarging the frame, time per frame against one plain copy of the enlarged frame:\n");
    for (int n = 2; n <= 4; ++n) {
        const std::string arg = "/" + std::to_string(n);
        const double copy = kept_ns["enlarged_copy" + arg];
        // A benchmark that was not run, say filtered out on the command line, reads as 0 from the
        // map; skipping it avoids dividing by zero.
        if (copy <= 0)
            continue;
        // Times are kept in nanoseconds: a copy of 500000 and a scale step of 750000 print as
        // 500.0 us and 750.0 us (1.50x).
        std::printf("  %dx: copy %8.1f us, scale step %8.1f us (%.2fx), stretch_blit %8.1f us (%.2fx)\n", n,
                    copy / 1000, kept_ns["scale_step" + arg] / 1000, kept_ns["scale_step" + arg] / copy,
                    kept_ns["library_stretch" + arg] / 1000, kept_ns["library_stretch" + arg] / copy);
    }
    return 0;
}
