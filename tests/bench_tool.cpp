// Cost of tessarn-map's two heavy jobs inside one process: cutting a
// tileset image of 1024 tiles into a datafile, and packing a map's
// picture as render does (small, by palette, and --fast), against a plain
// copy of one 640 x 480 16-bit frame measured in the same run. The whole
// commands on big files are measured side by side in the README.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/bench_frame_copy.h"
#include "tests/png_files.h"
#include "tools/tessarn_map/datafile_write.h"
#include "tools/tessarn_map/render.h"
#include "tools/tessarn_map/tile_cut.h"
#include "tools/tessarn_map/tile_source.h"

namespace {

constexpr int SHEET_CELLS = 32;  // a side of the tileset, in cells: 1024 tiles
const std::string SCRATCH = "/tmp/tessarn_bench_tool." + std::to_string(getpid());

// Tiles of flat patches and gradients, as tile art is, each its own.
std::string tileset_png()
{
    const std::string path = SCRATCH + ".png";
    const int side = SHEET_CELLS * TILE_IMAGE_PX;
    std::vector<uint8_t> rgba;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int tile = y / TILE_IMAGE_PX * SHEET_CELLS + x / TILE_IMAGE_PX, cx = x % TILE_IMAGE_PX,
                      cy = y % TILE_IMAGE_PX;
            const int patch = ((cx / 4 + cy / 4) & 1) * 24;
            rgba.insert(rgba.end(), {uint8_t(tile * 7 + cx * 3 + patch), uint8_t((tile >> 3) + cy * 5 + patch),
                                     uint8_t(tile * 13 + (cx ^ cy) * 4), uint8_t((cx + cy) % 17 == 0 ? 128 : 255)});
        }
    write_png_rgba(path, side, side, rgba);
    return path;
}

void tiles_import_cut(benchmark::State &state)
{
    const std::string png = tileset_png(), dat = SCRATCH + ".dat";
    for (auto _ : state) {
        png_rows image;
        tile_grid grid;
        grid.tile_w = grid.tile_h = TILE_IMAGE_PX;
        safe_stream out;
        std::string error;
        if (!open_png(png, image, error) || !plan_tile_grid(image.width, image.height, grid, error) ||
            !safe_stream_open(out, dat, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        start_tile_datafile(out);
        cut_tiles(image, grid, [&](int n, const uint16_t *pixels) { add_tile_object(out, n, pixels); }, error);
        finish_tile_datafile(out, grid.columns * grid.rows);
        safe_stream_finish(out, error);
        close_png(image);
    }
    unlink(png.c_str());
    unlink(dat.c_str());
}
BENCHMARK(tiles_import_cut);

// Every default tile and the placeholder, in runs along the rows as maps have them.
void render_map(benchmark::State &state, bool fast)
{
    std::string error;
    if (load_tiles(TESSARN_DATA_DIR "/tile.dat", error) < 0) {
        state.SkipWithError(error.c_str());
        return;
    }
    map_cells_t cells(MAP_CELLS);
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y)
            cells[cell_index(x, y)] = uint16_t((x / 4 + y / 3 * 5 + x * y % 3) % 60);
    const std::string png = SCRATCH + ".render.png";
    for (auto _ : state)
        if (!write_map_png(cells, TILE_IMAGE_PX, fast, png, error))
            state.SkipWithError(error.c_str());
    unlink(png.c_str());
}
BENCHMARK_CAPTURE(render_map, small, false);
BENCHMARK_CAPTURE(render_map, fast, true);

}  // namespace

int main(int argc, char **argv)
{
    return run_against_frame_copy(argc, argv, "Each job against one 640 x 480 frame copy:",
                                  [](const std::string &name, double ns, double copy_ns) {
                                      std::printf("  %-24s %10.2f ms %10.0f x copy\n", name.c_str(), ns / 1e6,
                                                  ns / copy_ns);
                                  });
}
