// Cost of tessarn-map's heavy jobs inside one process: cutting a tileset
// image of 1024 tiles into a datafile; packing a map's picture as render
// does (small and --fast, of the default tiles by palette and of generated
// tiles in RGB; wall time, since the packing runs on several threads);
// a 65536-tile datafile checked and opened as tiles info opens it, beside
// the editor's own load of it; and the whole render job, datafile opened
// and picture written, of a map of 60 tiles from a set of 60 and from a set
// of 65536; against a plain copy of one 640 x 480 16-bit frame measured in
// the same run. The whole commands on big files are measured side by side
// in docs/performance.md.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "datafile/tile_datafile_load.h"
#include "tests/bench_frame_copy.h"
#include "tests/png_files.h"
#include "tools/tessarn_map/datafile_write.h"
#include "tools/tessarn_map/render.h"
#include "tools/tessarn_map/tile_cut.h"
#include "tools/tessarn_map/tile_source.h"
#include "tests/level_access.h"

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

// Cuts the tileset image png into the datafile dat, as tiles import does.
bool cut_tileset(const std::string &png, const std::string &dat, std::string &error)
{
    png_rows image;
    tile_grid grid;
    grid.tile_w = grid.tile_h = TILE_IMAGE_PX;
    safe_stream out;
    if (!open_png(png, image, error) || !plan_tile_grid(image.width, image.height, grid, error) ||
        !safe_stream_open(out, dat, error)) {
        close_png(image);
        return false;
    }
    start_tile_datafile(out);
    cut_tiles(image, grid, [&](int n, const uint16_t *pixels) { add_tile_object(out, n, pixels); }, error);
    finish_tile_datafile(out, grid.columns * grid.rows);
    const bool cut = safe_stream_finish(out, error);
    close_png(image);
    return cut;
}

void tiles_import_cut(benchmark::State &state)
{
    const std::string png = tileset_png(), dat = SCRATCH + ".dat";
    for (auto _ : state) {
        std::string error;
        if (!cut_tileset(png, dat, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    unlink(png.c_str());
    unlink(dat.c_str());
}
BENCHMARK(tiles_import_cut);

constexpr int MAP_TILES = 60;  // the tiles the map shows, in runs along the rows as maps have them

// Loads the tiles the map is drawn with: the default ones (157 colours,
// so packed by palette), or the generated tileset's first MAP_TILES
// (tens of thousands of colours, so RGB).
bool load_map_tiles(bool many_colours, std::string &error)
{
    if (!many_colours)
        return load_tiles(TESSARN_DATA_DIR "/tile.dat", error) >= 0;
    const std::string png = tileset_png(), dat = SCRATCH + ".many.dat";
    const bool loaded = cut_tileset(png, dat, error) && load_tiles(dat, error) >= 0;
    unlink(png.c_str());
    unlink(dat.c_str());
    return loaded;
}

// The bench level: cell (x, y) shows one of the first MAP_TILES tiles; or
// three layers, the upper two a half and a third full, their tiles flipped
// every way.
level bench_level(bool layered = false)
{
    level lv = make_level(PLAIN_LEVEL_SIDE, PLAIN_LEVEL_SIDE, layered ? 3 : 1);
    for (int x = 0; x < lv.width; ++x)
        for (int y = 0; y < lv.height; ++y) {
            const uint32_t at = cell_index(lv, x, y);
            lv.layers[0].cells[at] = tile_cell((x / 4 + y / 3 * 5 + x * y % 3) % MAP_TILES);
            if (layered && (x + y) % 2)
                lv.layers[1].cells[at] = tile_cell((x + y) % MAP_TILES) | (cell_t(x % 8) << 29);
            if (layered && x % 3 == 0)
                lv.layers[2].cells[at] = tile_cell(y % MAP_TILES);
        }
    level_rebuilt(lv);
    return lv;
}

// The 4000 x 4000 picture of a whole map, as render writes it.
void render_map(benchmark::State &state, bool many_colours, bool fast, bool layered = false)
{
    std::string error;
    if (!load_map_tiles(many_colours, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const level lv = bench_level(layered);
    const std::string png = SCRATCH + ".render.png";
    for (auto _ : state)
        if (!write_level_png(lv, TILE_IMAGE_PX, fast, png, error))
            state.SkipWithError(error.c_str());
    unlink(png.c_str());
}
BENCHMARK_CAPTURE(render_map, small, false, false)->UseRealTime();
BENCHMARK_CAPTURE(render_map, fast, false, true)->UseRealTime();
BENCHMARK_CAPTURE(render_map, many_colours_small, true, false)->UseRealTime();
BENCHMARK_CAPTURE(render_map, many_colours_fast, true, true)->UseRealTime();
BENCHMARK_CAPTURE(render_map, three_layers_flipped, false, false, true)->UseRealTime();

constexpr int LARGE_SET = 65536;  // tiles: one per 16-bit tile number

std::map<int, std::string> generated;  // the datafile of each size made so far, by its tiles

// A datafile of count tiles as tiles import writes it, each tile its own
// gradients and 4-pixel patches; made once a run for each size.
const std::string &generated_tiles(int count)
{
    std::string &path = generated[count];
    if (!path.empty())
        return path;
    path = SCRATCH + "." + std::to_string(count) + ".dat";
    safe_stream out;
    std::string error;
    if (!safe_stream_open(out, path, error))
        return path;
    start_tile_datafile(out);
    std::vector<uint16_t> pixels(TILE_IMAGE_PX * TILE_IMAGE_PX);
    for (int n = 0; n < count; ++n) {
        for (int y = 0; y < TILE_IMAGE_PX; ++y)
            for (int x = 0; x < TILE_IMAGE_PX; ++x)
                pixels[y * TILE_IMAGE_PX + x] = uint16_t((n * 7 + x * 3 + ((x / 4 + y / 4) & 1) * 24) << 11 ^
                                                         ((n >> 3) + y * 5) << 5 ^ (n * 13 + (x ^ y) * 4));
        add_tile_object(out, n, pixels.data());
    }
    finish_tile_datafile(out, count);
    safe_stream_finish(out, error);
    return path;
}

// The editor's own load of the large set: every bitmap built.
void editor_load_of_large_set(benchmark::State &state)
{
    placeholder_image();  // the library up at the editor's depth, as the tool starts it
    const std::string &path = generated_tiles(LARGE_SET);
    for (auto _ : state) {
        std::string problem;
        DATAFILE *data = load_checked_tiles(path, problem);
        if (!data) {
            state.SkipWithError(problem.c_str());
            break;
        }
        unload_datafile(data);
    }
}
BENCHMARK(editor_load_of_large_set)->UseRealTime();

// tiles info's opening of the same file: checked whole, no bitmap made.
void tool_open_of_large_set(benchmark::State &state)
{
    tile_datafile tiles;
    const std::string &path = generated_tiles(LARGE_SET);
    for (auto _ : state) {
        std::string problem;
        if (!open_tile_file(path, tiles, problem)) {
            state.SkipWithError(problem.c_str());
            break;
        }
        close_tile_datafile(tiles);
    }
}
BENCHMARK(tool_open_of_large_set)->UseRealTime();

// The whole render job of the bench map: the set opened, its 60 tiles made, the picture written.
void render_job(benchmark::State &state, int set_size)
{
    const std::string &path = generated_tiles(set_size);
    const level lv = bench_level();
    const std::string png = SCRATCH + ".job.png";
    for (auto _ : state) {
        std::string error;
        if (load_tiles(path, error) < 0 || !write_level_png(lv, TILE_IMAGE_PX, false, png, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    unlink(png.c_str());
}
BENCHMARK_CAPTURE(render_job, set_of_60, MAP_TILES)->UseRealTime();
BENCHMARK_CAPTURE(render_job, set_of_65536, LARGE_SET)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    const int code = run_against_frame_copy(argc, argv, "Each job against one 640 x 480 frame copy:",
                                  [](const std::string &name, double ns, double copy_ns) {
                                      std::printf("  %-40s %10.2f ms %10.0f x copy\n", name.c_str(), ns / 1e6,
                                                  ns / copy_ns);
                                  });
    for (const auto &[count, path] : generated)
        unlink(path.c_str());
    return code;
}
