#include "tools/tessarn_map/render.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "tools/tessarn_map/map_load.h"
#include "tools/tessarn_map/png_write.h"
#include "tools/tessarn_map/tile_source.h"
#include "tools/tessarn_map/whole_number.h"

const char RENDER_HELP[] =
    "usage: tessarn-map render FILE OUT.png [--tiles TILES.dat] [--scale N] [--fast]\n"
    "Draws the whole map as a PNG picture, N x N pixels a cell (100 N pixels a side).\n"
    "  --scale 40   the tile images as they are (4000 x 4000); the default\n"
    "  --scale N    N from 2 to 39: the tiles shrunk as the editor's far zoom shrinks\n"
    "               them, each pixel the tile's pixel under it; 20 is the far zoom\n"
    "  --scale 1    1 pixel per cell in the radar's colours: the tile number read as a\n"
    "               5-6-5 pixel value; needs no tile images\n"
    "  --tiles F    the tile datafile (object n is tile n); default ./tile.dat, which must\n"
    "               then exist for scales from 2 to 40\n"
    "  --fast       pack the picture quickly rather than small (several times larger)\n"
    "Tile numbers the datafile has no image for are drawn with the editor's placeholder.\n"
    "A picture of at most 256 colours is written with a palette, any other in RGB.\n"
    "OUT.png is replaced whole or not at all.\n";

constexpr int RADAR_PX = 1;  // one pixel per cell, as the radar shows the map
constexpr int RGB_BYTES = 3;
constexpr int NO_INDEX = -1;  // a 5-6-5 value the picture does not use

// Any whole number of pixels a cell up to the tile images' own size.
static bool parse_scale(const command_line &line, int &px)
{
    auto given = line.options.find("--scale");
    if (given == line.options.end()) {
        px = TILE_IMAGE_PX;
        return true;
    }
    return parse_number(given->second, RADAR_PX, TILE_IMAGE_PX, px);
}

// The map's picture: each cell's image as px x px 5-6-5 values, drawn
// once however often the map uses it, then as the bytes its rows take in
// the PNG (an index or RGB a pixel), made once as well.
struct map_picture {
    int px = 0;
    size_t bytes_per_pixel = RGB_BYTES;
    std::unordered_map<const BITMAP *, std::vector<uint16_t>> by_image;  // tile pictures, drawn the editor's way
    std::vector<uint16_t> radar;                // at RADAR_PX, each cell's tile number as its colour
    std::vector<const uint16_t *> cell_pixels;  // at record_index(x, y), the picture cell (x, y) shows
    std::unordered_map<const uint16_t *, std::vector<uint8_t>> packed;  // each picture's bytes
    std::vector<const uint8_t *> cell_bytes;    // at record_index(x, y), the bytes cell (x, y) shows
};

static std::vector<uint16_t> tile_picture(int tile, int px)
{
    BITMAP *image = create_bitmap_ex(COLOUR_DEPTH, px, px);
    draw_tile(image, tile, 0, 0, px);
    std::vector<uint16_t> pixels;
    for (int y = 0; y < px; ++y)
        for (int x = 0; x < px; ++x)
            pixels.push_back(uint16_t(pixel_565(image, x, y)));
    destroy_bitmap(image);
    return pixels;
}

static void draw_cells(const map_cells_t &cells, map_picture &picture)
{
    picture.cell_pixels.resize(cells.size());
    if (picture.px == RADAR_PX) {
        picture.radar = cells;
        for (size_t i = 0; i < cells.size(); ++i)
            picture.cell_pixels[i] = &picture.radar[i];
        return;
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        std::vector<uint16_t> &pixels = picture.by_image[loaded_tile_image(cells[i])];
        if (pixels.empty())
            pixels = tile_picture(cells[i], picture.px);
        picture.cell_pixels[i] = pixels.data();
    }
}

// The picture's colours in the order the cells first show them, or false
// as soon as there are more than a palette holds.
static bool gather_palette(const map_picture &picture, std::vector<int> &index_of, std::vector<rgb8> &palette)
{
    index_of.assign(1 << 16, NO_INDEX);
    const size_t pixels = size_t(picture.px) * picture.px;
    const uint16_t *last = nullptr;  // the cells of a run showing one picture are looked at once
    for (const uint16_t *cell : picture.cell_pixels) {
        for (size_t p = 0; cell != last && p < pixels; ++p)
            if (index_of[cell[p]] == NO_INDEX) {
                if (palette.size() == PNG_PALETTE_MAX)
                    return false;
                index_of[cell[p]] = int(palette.size());
                palette.push_back(rgb_from_565(cell[p]));
            }
        last = cell;
    }
    return true;
}

// One picture's pixels as indices by index_of, or as RGB when there is no palette.
static std::vector<uint8_t> packed_pixels(const uint16_t *from, size_t pixels, const std::vector<int> &index_of)
{
    std::vector<uint8_t> bytes;
    for (size_t p = 0; p < pixels; ++p) {
        if (!index_of.empty()) {
            bytes.push_back(uint8_t(index_of[from[p]]));
            continue;
        }
        const rgb8 c = rgb_from_565(from[p]);
        bytes.insert(bytes.end(), {c.r, c.g, c.b});
    }
    return bytes;
}

static void pack_pictures(map_picture &picture, const std::vector<int> &index_of)
{
    const size_t pixels = size_t(picture.px) * picture.px;
    picture.bytes_per_pixel = index_of.empty() ? RGB_BYTES : 1;
    picture.cell_bytes.resize(picture.cell_pixels.size());
    for (size_t i = 0; i < picture.cell_pixels.size(); ++i) {
        std::vector<uint8_t> &bytes = picture.packed[picture.cell_pixels[i]];
        if (bytes.empty())
            bytes = packed_pixels(picture.cell_pixels[i], pixels, index_of);
        picture.cell_bytes[i] = bytes.data();
    }
}

// Row y of the picture: the matching row of each cell's picture, left to right.
static void picture_row(const map_picture &picture, int y, uint8_t *out)
{
    const size_t cell_row = size_t(picture.px) * picture.bytes_per_pixel;
    for (int x = 0; x < MAP_RECORD_SIDE; ++x)
        std::memcpy(out + x * cell_row, picture.cell_bytes[record_index(x, y / picture.px)] + (y % picture.px) * cell_row,
                    cell_row);
}

bool write_map_png(const map_cells_t &cells, int px, bool fast, const std::string &path, std::string &error)
{
    const int side = MAP_RECORD_SIDE * px;
    map_picture picture;
    picture.px = px;
    draw_cells(cells, picture);
    if (!tile_read_problem().empty()) {
        error = tile_read_problem();
        return false;
    }
    std::vector<int> index_of;
    std::vector<rgb8> palette;
    const bool indexed = !fast && gather_palette(picture, index_of, palette);
    if (!indexed)
        index_of.clear();
    pack_pictures(picture, index_of);
    const png_row_fn row = [&](int y, uint8_t *out) { picture_row(picture, y, out); };
    if (indexed)
        return write_png_indexed(path, side, side, palette, row, PACK_SMALL, error);
    return write_png_rgb(path, side, side, row, error, fast ? PACK_FAST : PACK_SMALL);
}

int run_render(const std::vector<std::string> &args)
{
    const command_form form{"render", RENDER_HELP, {"--tiles", "--scale"}, 2,
                            "give a map file and the PNG file to write"};
    // --fast is the one option that takes no value.
    const bool fast = std::find(args.begin(), args.end(), "--fast") != args.end();
    std::vector<std::string> rest;
    std::copy_if(args.begin(), args.end(), std::back_inserter(rest), [](const std::string &a) { return a != "--fast"; });
    command_line line;
    int code;
    if (!take_command_line(form, rest, line, code))
        return code;
    std::string error;
    int px = 0;
    if (!parse_scale(line, px))
        return usage_error("render", "--scale is a whole number from 1 to " + std::to_string(TILE_IMAGE_PX),
                           RENDER_HELP);
    if (extension_of(line.files[1]) != ".png")
        return usage_error("render", "the picture's name ends in .png", RENDER_HELP);

    map_cells_t cells;
    if (!load_map_file(line.files[0], cells, error))
        return fail("render: " + error);
    std::string tiles;
    if (px != RADAR_PX && (!choose_tiles_file(line, tiles, error) || load_tiles(tiles, error) < 0))
        return fail("render: " + error);
    if (!write_map_png(cells, px, fast, line.files[1], error))
        return fail("render: " + error);
    return EXIT_DONE;
}
