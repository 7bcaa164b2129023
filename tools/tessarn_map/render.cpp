#include "tools/tessarn_map/render.h"

#include <cstdio>

#include "tools/tessarn_map/info.h"
#include "tools/tessarn_map/png_write.h"
#include "tools/tessarn_map/tile_source.h"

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
    for (int scale : {RADAR_PX, FAR_CELL_PX, TILE_IMAGE_PX})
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

// Tile pictures are composed one map row at a time in a strip px high.
static void tile_row(const map_cells_t &cells, int px, BITMAP *strip, int y, uint8_t *rgb)
{
    const int map_y = y / px;
    if (y % px == 0)
        for (int x = 0; x < MAP_SIZE; ++x)
            draw_tile(strip, cells[cell_index(x, map_y)], x * px, 0, px);
    for (int x = 0; x < strip->w; ++x) {
        const rgb8 c = rgb_from_565(pixel_565(strip, x, y % px));
        rgb[3 * x] = c.r, rgb[3 * x + 1] = c.g, rgb[3 * x + 2] = c.b;
    }
}

bool write_map_png(const map_cells_t &cells, int px, const std::string &path, std::string &error)
{
    const int side = MAP_SIZE * px;
    if (px == RADAR_PX)
        return write_png_rgb(path, side, side, [&](int y, uint8_t *rgb) { radar_row(cells, y, rgb); }, error);
    BITMAP *strip = create_bitmap_ex(COLOUR_DEPTH, side, px);
    const bool written =
        write_png_rgb(path, side, side, [&](int y, uint8_t *rgb) { tile_row(cells, px, strip, y, rgb); }, error);
    destroy_bitmap(strip);
    return written;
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
