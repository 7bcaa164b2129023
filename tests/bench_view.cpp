// Cost of composing one frame in each zoom mode, as the frame loop does it
// and by the straightforward reference, and of one frame of the tile
// palette over a large set, against a plain copy of one
// 640 x 480 16-bit frame into another, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "view/frame_state.h"
#include "view/frame_view.h"
#include "view/view_state.h"
#include "tests/bench_frame_copy.h"
#include "tests/frame_reference.h"
#include "tests/test_support.h"
#include "view/map_view.h"
#include "view/palette_pages.h"
#include "view/tile_image.h"
#include "view/tile_palette.h"
#include "tests/level_access.h"

namespace {

// Every tile of the datafile, scattered, with the start windows and selection.
void varied_state(int zoom)
{
    start_allegro_without_display();
    for (int i = 0; i < MAP_CELLS; ++i)
        put_tile_at(i, (i * 37 + i / MAP_SIZE * 11) % TEST_TILE_COUNT);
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
        const frame_view v = frame_view_now();
        clear_frame_background(v);
        draw_frame(v);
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

// Four visible layers: the ground opaque everywhere, and above it tiles
// of the mask colour round a disc (trees, props; every third one with
// holes in it), a few opaque ones, some flipped, filling the share of the
// cells each row of the table gives.
constexpr int MASKED_FIRST = TEST_TILE_COUNT;  // the first tile with the mask colour round a disc
constexpr int MASKED_COUNT = 12;

DATAFILE *layer_tiles()
{
    static DATAFILE *tiles = nullptr;
    if (tiles)
        return tiles;
    tiles = make_test_tiles(MASKED_FIRST + MASKED_COUNT);
    for (int n = MASKED_FIRST; n < MASKED_FIRST + MASKED_COUNT; ++n) {
        BITMAP *bmp = static_cast<BITMAP *>(tiles[n].dat);
        clear_to_color(bmp, MASK_COLOUR);
        circlefill(bmp, TILE_IMAGE_PX / 2, TILE_IMAGE_PX / 2, 8 + n % 10, test_tile_colour(n));
        for (int y = 0; n % 3 == 0 && y < TILE_IMAGE_PX; y += 3)
            for (int x = y % 2; x < TILE_IMAGE_PX; x += 4)
                putpixel(bmp, x, y, MASK_COLOUR);
    }
    return tiles;
}

// Percent of the cells layers 2, 3 and 4 fill.
struct upper_fill {
    const char *name;
    int percent[3];
};
const upper_fill FILLS[] = {
    {"none", {0, 0, 0}},
    {"as Tiled's examples", {3, 3, 1}},  // rpg/island.tmx: 3 % and 3 % above the ground; sewers.tmx 1 %
    {"props", {20, 10, 7}},
    {"dense", {60, 30, 20}},
    {"every cell", {100, 100, 100}},  // the most a frame of four layers can be asked to mask
};

void layered_state(int zoom, const upper_fill &fill)
{
    varied_state(zoom);
    tiles_data = layer_tiles();
    prepare_tile_images(tiles_data);
    level &lv = current_level();
    lv = make_level(MAP_SIZE, MAP_SIZE, 4);
    for (uint32_t i = 0; i < layer_cells(lv); ++i) {
        lv.layers[0].cells[i] = cell_t(i * 37 + i / MAP_SIZE * 11) % TEST_TILE_COUNT;
        for (int layer = 1; layer < 4; ++layer) {
            const uint32_t roll = (i * 2654435761u + uint32_t(layer) * 40503u) % 100;
            if (roll >= uint32_t(fill.percent[layer - 1]))
                continue;
            const bool opaque = roll % 10 == 0 && fill.percent[layer - 1] < 100;
            const cell_t tile = opaque ? roll % TEST_TILE_COUNT : MASKED_FIRST + roll % MASKED_COUNT;
            lv.layers[layer].cells[i] = tile | (roll % 7 == 0 ? FLIP_H : 0);
        }
    }
    level_rebuilt(lv);
}

void end_layered_state()
{
    current_level() = plain_start_level();
    tiles_data = make_test_tiles(TEST_TILE_COUNT);
    prepare_tile_images(tiles_data);
}

void four_layers(benchmark::State &state)
{
    const upper_fill &fill = FILLS[state.range(1)];
    state.SetLabel(fill.name);
    layered_state(static_cast<int>(state.range(0)), fill);
    for (auto _ : state) {
        const frame_view v = frame_view_now();
        clear_frame_background(v);
        draw_frame(v);
        benchmark::ClobberMemory();
    }
    end_layered_state();
}
BENCHMARK(four_layers)->ArgNames({"zoom", "fill"})->ArgsProduct({{ZOOM_NEAR, ZOOM_FAR}, {0, 1, 2, 3, 4}});

constexpr int LARGE_SET = 8217;  // tiles of the largest tile sheet tried

// Each frame turns a page, as a held Page Down or the wheel would, so every page is drawn in turn.
void palette_frame(benchmark::State &state)
{
    varied_state(ZOOM_FAR);
    DATAFILE *usual = tiles_data;
    static DATAFILE *large = make_test_tiles(LARGE_SET);
    tiles_data = large;
    prepare_tile_images(large);
    palette_shown = true;
    palette_hover = 100;
    const int pages = palette_page_count(LARGE_SET);
    for (auto _ : state) {
        palette_page = (palette_page + 1) % pages;
        const frame_view v = frame_view_now();
        clear_frame_background(v);
        draw_frame(v);
        benchmark::ClobberMemory();
    }
    palette_shown = false;
    tiles_data = usual;
    prepare_tile_images(usual);
}
BENCHMARK(palette_frame);

// The tiles taken in as a tile datafile is loaded: each image's cover and
// rows' kinds found once, for the large set.
void prepare_large_set(benchmark::State &state)
{
    varied_state(ZOOM_FAR);
    DATAFILE *usual = tiles_data;
    static DATAFILE *large = make_test_tiles(LARGE_SET);
    for (auto _ : state) {
        prepare_tile_images(large);
        benchmark::ClobberMemory();
    }
    prepare_tile_images(usual);
}
BENCHMARK(prepare_large_set);

constexpr int WIDE_SHEET_COLUMNS = 100;  // of a sheet recorded with the large set, wider than the palette

// The same set laid out in a sheet's columns, the palette moving a column across every frame and a page every row's worth.
void palette_sheet_frame(benchmark::State &state)
{
    varied_state(ZOOM_FAR);
    DATAFILE *usual = tiles_data;
    static DATAFILE *large = make_test_tiles(LARGE_SET);
    tiles_data = large;
    prepare_tile_images(large);
    tiles_sheet_columns = WIDE_SHEET_COLUMNS;
    palette_shown = true;
    palette_hover = 100;
    const palette_layout layout = loaded_palette_layout();
    const int pages = palette_page_count(layout), lefts = palette_last_left(layout) + 1;
    for (auto _ : state) {
        palette_left = (palette_left + 1) % lefts;
        if (palette_left == 0)
            palette_page = (palette_page + 1) % pages;
        const frame_view v = frame_view_now();
        clear_frame_background(v);
        draw_frame(v);
        benchmark::ClobberMemory();
    }
    palette_shown = false;
    palette_left = palette_page = 0;
    tiles_sheet_columns = 0;
    tiles_data = usual;
    prepare_tile_images(usual);
}
BENCHMARK(palette_sheet_frame);

}  // namespace

int main(int argc, char **argv)
{
    return run_against_frame_copy(argc, argv, "Time per frame relative to one 640 x 480 frame copy:",
                                  [](const std::string &name, double ns, double copy_ns) {
                                      std::printf("  %-24s %8.1f x\n", name.c_str(), ns / copy_ns);
                                  });
}
