// Cost of tessarn-map's two heavy jobs inside one process: cutting a
// tileset image of 1024 tiles into a datafile, and packing a map's
// picture as render does (small and --fast, of the default tiles by
// palette and of generated tiles in RGB; wall time, since the packing
// runs on several threads), against a plain copy of one 640 x 480 16-bit
// frame measured in the same run. The whole commands on big files are
// measured side by side in the README.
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

// The 4000 x 4000 picture of a whole map, as render writes it.
void render_map(benchmark::State &state, bool many_colours, bool fast)
{
    std::string error;
    if (!load_map_tiles(many_colours, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    map_cells_t cells(MAP_CELLS);
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y)
            cells[cell_index(x, y)] = uint16_t((x / 4 + y / 3 * 5 + x * y % 3) % MAP_TILES);
    const std::string png = SCRATCH + ".render.png";
    for (auto _ : state)
        if (!write_map_png(cells, TILE_IMAGE_PX, fast, png, error))
            state.SkipWithError(error.c_str());
    unlink(png.c_str());
}
BENCHMARK_CAPTURE(render_map, small, false, false)->UseRealTime();
BENCHMARK_CAPTURE(render_map, fast, false, true)->UseRealTime();
BENCHMARK_CAPTURE(render_map, many_colours_small, true, false)->UseRealTime();
BENCHMARK_CAPTURE(render_map, many_colours_fast, true, true)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    return run_against_frame_copy(argc, argv, "Each job against one 640 x 480 frame copy:",
                                  [](const std::string &name, double ns, double copy_ns) {
                                      std::printf("  %-40s %10.2f ms %10.0f x copy\n", name.c_str(), ns / 1e6,
                                                  ns / copy_ns);
                                  });
}
