#include "tools/tessarn_map/export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "map/safe_write.h"
#include "tools/tessarn_map/csv.h"
#include "tools/tessarn_map/info.h"
#include "tools/tessarn_map/png_write.h"
#include "tools/tessarn_map/tile_source.h"
#include "tools/tessarn_map/tmj.h"

const char EXPORT_HELP[] =
    "usage: tessarn-map export FILE OUT.csv|OUT.tmj [--tiles TILES.dat]\n"
    "Writes the map for other tools; the name's ending picks the form.\n"
    "  OUT.csv   100 lines of 100 tile numbers, one line per map row from the top,\n"
    "            cells from left to right\n"
    "  OUT.tmj   a Tiled JSON map (OUT.json also works): orthogonal, 100 x 100 cells of\n"
    "            40 x 40, one tile layer \"map\" holding each cell's tile number + 1, and a\n"
    "            tileset whose image, OUT.tiles.png, is written beside it from the tile\n"
    "            datafile. The tileset reaches at least the highest tile number the map\n"
    "            uses; tiles the datafile has no image for show the editor's placeholder.\n"
    "  --tiles F the tile datafile for the tileset image; default ./tile.dat\n"
    "Each file written is replaced whole or not at all.\n";

constexpr int MIN_ATLAS_COLUMNS = 8;

static bool is_tmj(const std::string &ext) { return ext == ".tmj" || ext == ".json"; }

static std::string atlas_path_for(const std::string &map_path)
{
    const size_t dot = map_path.find_last_of('.');
    return map_path.substr(0, dot) + ".tiles.png";
}

static std::string base_name(const std::string &path) { return path.substr(path.find_last_of('/') + 1); }

// Roughly square, so even a tileset reaching tile 65535 stays a sane picture.
// Every slot of the grid is a tile, as Tiled counts them from the image.
static atlas_info plan_atlas(const map_cells_t &cells, int datafile_tiles, const std::string &image)
{
    const int highest = *std::max_element(cells.begin(), cells.end());
    const int needed = std::max(datafile_tiles, highest + 1);
    const int columns = std::max(MIN_ATLAS_COLUMNS, int(std::ceil(std::sqrt(double(needed)))));
    const int rows = (needed + columns - 1) / columns;
    return {image, columns * TILE_IMAGE_PX, rows * TILE_IMAGE_PX, columns * rows, columns};
}

static void atlas_row(const atlas_info &atlas, BITMAP *strip, int y, uint8_t *rgb)
{
    const int atlas_row_index = y / TILE_IMAGE_PX;
    if (y % TILE_IMAGE_PX == 0) {
        for (int c = 0; c < atlas.columns; ++c)
            draw_tile(strip, atlas_row_index * atlas.columns + c, c * TILE_IMAGE_PX, 0, TILE_IMAGE_PX);
    }
    for (int x = 0; x < strip->w; ++x) {
        const rgb8 px = rgb_from_565(pixel_565(strip, x, y % TILE_IMAGE_PX));
        rgb[3 * x] = px.r, rgb[3 * x + 1] = px.g, rgb[3 * x + 2] = px.b;
    }
}

static bool write_atlas(const atlas_info &atlas, const std::string &path, std::string &error)
{
    BITMAP *strip = create_bitmap_ex(COLOUR_DEPTH, atlas.width_px, TILE_IMAGE_PX);
    const bool written = write_png_rgb(
        path, atlas.width_px, atlas.height_px, [&](int y, uint8_t *rgb) { atlas_row(atlas, strip, y, rgb); }, error);
    destroy_bitmap(strip);
    return written;
}

static int export_tmj(const command_line &line, const map_cells_t &cells)
{
    std::string tiles, error;
    const int datafile_tiles = choose_tiles_file(line, tiles, error) ? load_tiles(tiles, error) : -1;
    if (datafile_tiles < 0)
        return fail("export: " + error);
    const std::string &out = line.files[1];
    const std::string atlas_path = atlas_path_for(out);
    const atlas_info atlas = plan_atlas(cells, datafile_tiles, base_name(atlas_path));
    if (!write_atlas(atlas, atlas_path, error))
        return fail("export: " + error);
    const std::string tmj = cells_to_tmj(cells, atlas);
    if (!safe_write(out, tmj.data(), tmj.size(), error))
        return fail("export: " + error);
    return EXIT_DONE;
}

int run_export(const std::vector<std::string> &args)
{
    const command_form form{"export", EXPORT_HELP, {"--tiles"}, 2, "give a map file and the file to write"};
    command_line line;
    int code;
    if (!take_command_line(form, args, line, code))
        return code;
    std::string error;
    const std::string ext = extension_of(line.files[1]);
    if (ext != ".csv" && !is_tmj(ext))
        return usage_error("export", "the output's name ends in .csv, .tmj or .json", EXPORT_HELP);

    map_cells_t cells;
    if (!load_map_file(line.files[0], cells, error))
        return fail("export: " + error);
    if (is_tmj(ext))
        return export_tmj(line, cells);
    const std::string csv = cells_to_csv(cells);
    if (!safe_write(line.files[1], csv.data(), csv.size(), error))
        return fail("export: " + error);
    return EXIT_DONE;
}
