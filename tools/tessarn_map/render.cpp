#include "tools/tessarn_map/render.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "tools/tessarn_map/map_load.h"
#include "tools/tessarn_map/png_write.h"
#include "tools/tessarn_map/tile_source.h"
#include "view/tile_image.h"

const char RENDER_HELP[] =
    "usage: tessarn-map render FILE OUT.png [--tiles TILES.dat] [--scale 1|20|40]\n"
    "Draws the whole map as a PNG picture.\n"
    "  --scale 40   40 pixels per cell, the tile images as they are (4000 x 4000); the default\n"
    "  --scale 20   20 pixels per cell, the tiles shrunk as the editor's far zoom shows them\n"
    "  --scale 1    1 pixel per cell in the radar's colours: the tile number read as a\n"
    "               5-6-5 pixel value; needs no tile images\n"
    "  --tiles F    the tile datafile (object n is tile n); default ./tile.dat, which must\n"
    "               then exist for scales 20 and 40\n"
    "Tile numbers the datafile has no image for are drawn with the editor's placeholder.\n"
    "OUT.png is replaced whole or not at all.\n";

constexpr int RADAR_PX = 1;  // one pixel per cell, as the radar shows the map

static bool parse_scale(const command_line &line, int &px)
{
    auto given = line.options.find("--scale");
    if (given == line.options.end()) {
        px = TILE_IMAGE_PX;
        return true;
    }
    for (int scale : {RADAR_PX, HALF_TILE_PX, TILE_IMAGE_PX})
        if (given->second == std::to_string(scale)) {
            px = scale;
            return true;
        }
    return false;
}

static void radar_row(const map_cells_t &cells, int y, uint8_t *rgb)
{
    for (int x = 0; x < MAP_SIZE; ++x) {
        const rgb8 c = rgb_from_565(cells[cell_index(x, y)]);
        rgb[3 * x] = c.r, rgb[3 * x + 1] = c.g, rgb[3 * x + 2] = c.b;
    }
}

// One tile's picture at px pixels a side as 8-bit RGB rows, drawn the
// editor's way and converted once, however often the map uses it.
static std::vector<uint8_t> tile_picture(int tile, int px)
{
    BITMAP *image = create_bitmap_ex(COLOUR_DEPTH, px, px);
    draw_tile(image, tile, 0, 0, px);
    std::vector<uint8_t> rgb(size_t(px) * px * 3);
    uint8_t *out = rgb.data();
    for (int y = 0; y < px; ++y)
        for (int x = 0; x < px; ++x, out += 3) {
            const rgb8 c = rgb_from_565(pixel_565(image, x, y));
            out[0] = c.r, out[1] = c.g, out[2] = c.b;
        }
    destroy_bitmap(image);
    return rgb;
}

// The pictures of the tiles a map uses, made on first use and shared by
// the tile numbers that draw the same image (the placeholder's many).
struct tile_pictures {
    int px;
    std::unordered_map<const BITMAP *, std::vector<uint8_t>> by_image;
};

static const uint8_t *picture_row(tile_pictures &pictures, int tile, int y)
{
    std::vector<uint8_t> &picture = pictures.by_image[tile_image(tile)];
    if (picture.empty())
        picture = tile_picture(tile, pictures.px);
    return picture.data() + size_t(y) * pictures.px * 3;
}

// Row y of the picture: the matching row of each cell's tile, left to right.
static void tile_row(const map_cells_t &cells, int px, tile_pictures &pictures, int y, uint8_t *rgb)
{
    const size_t cell_bytes = size_t(px) * 3;
    for (int x = 0; x < MAP_SIZE; ++x)
        std::memcpy(rgb + x * cell_bytes, picture_row(pictures, cells[cell_index(x, y / px)], y % px), cell_bytes);
}

bool write_map_png(const map_cells_t &cells, int px, const std::string &path, std::string &error)
{
    const int side = MAP_SIZE * px;
    if (px == RADAR_PX)
        return write_png_rgb(path, side, side, [&](int y, uint8_t *rgb) { radar_row(cells, y, rgb); }, error);
    tile_pictures pictures{px, {}};
    return write_png_rgb(path, side, side, [&](int y, uint8_t *rgb) { tile_row(cells, px, pictures, y, rgb); },
                         error);
}

int run_render(const std::vector<std::string> &args)
{
    const command_form form{"render", RENDER_HELP, {"--tiles", "--scale"}, 2,
                            "give a map file and the PNG file to write"};
    command_line line;
    int code;
    if (!take_command_line(form, args, line, code))
        return code;
    std::string error;
    int px = 0;
    if (!parse_scale(line, px))
        return usage_error("render", "--scale is 1, 20 or 40", RENDER_HELP);
    if (extension_of(line.files[1]) != ".png")
        return usage_error("render", "the picture's name ends in .png", RENDER_HELP);

    map_cells_t cells;
    if (!load_map_file(line.files[0], cells, error))
        return fail("render: " + error);
    std::string tiles;
    if (px != RADAR_PX && (!choose_tiles_file(line, tiles, error) || load_tiles(tiles, error) < 0))
        return fail("render: " + error);
    if (!write_map_png(cells, px, line.files[1], error))
        return fail("render: " + error);
    return EXIT_DONE;
}
