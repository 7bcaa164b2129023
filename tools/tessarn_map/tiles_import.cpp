// tessarn-map tiles import: a tileset image, or a Tiled tileset naming one,
// cut into the editor's tile datafile.
#include <cstdio>

#include "map/safe_write.h"
#include "tools/tessarn_map/datafile_write.h"
#include "tools/tessarn_map/tile_cut.h"
#include "tools/tessarn_map/tile_scale.h"
#include "tools/tessarn_map/tile_source.h"
#include "tools/tessarn_map/tiles.h"
#include "tools/tessarn_map/tool_args.h"
#include "tools/tessarn_map/tsx_read.h"

const char TILES_IMPORT_HELP[] =
    "usage: tessarn-map tiles import IN.png|IN.tsx OUT.dat [--tile W[xH]] [--margin M] [--spacing S]\n"
    "Cuts a tileset image into tiles and writes the datafile the editor loads as\n"
    "tile.dat: tile n is the n-th cell, left to right, then top to bottom, as Tiled\n"
    "numbers them.\n"
    "  --tile W[xH]  the size of a cell in the image; default 40 x 40\n"
    "  --margin M    pixels before the first cell, at the left and the top; default 0\n"
    "  --spacing S   pixels between the cells; default 0\n"
    "  IN.tsx        a Tiled tileset: the image, the cell size, margin, spacing and the\n"
    "                transparent colour come from it, and the options are left out\n"
    "Cells of another size are scaled to 40 x 40: enlargements by a whole number by\n"
    "nearest neighbour, every other size by area average. Transparent pixels are\n"
    "composed over black, and colours become the editor's 5-6-5. Cells at the end\n"
    "that show exactly the editor's placeholder are left out: it is drawn for them\n"
    "anyway. At most 65536 tiles. Bad input writes nothing; OUT.dat is replaced whole\n"
    "or not at all.\n";

// "--tile 20" or "--tile 32x16".
static bool parse_tile_size(const std::string &text, tile_grid &grid)
{
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return parse_number(text, 1, SOURCE_TILE_MAX_SIDE, grid.tile_w) &&
               parse_number(text, 1, SOURCE_TILE_MAX_SIDE, grid.tile_h);
    return parse_number(text.substr(0, x), 1, SOURCE_TILE_MAX_SIDE, grid.tile_w) &&
           parse_number(text.substr(x + 1), 1, SOURCE_TILE_MAX_SIDE, grid.tile_h);
}

static bool grid_from_options(const command_line &line, tile_grid &grid, std::string &error)
{
    grid.tile_w = grid.tile_h = TILE_IMAGE_PX;
    auto option = [&](const char *name) -> const std::string * {
        auto given = line.options.find(name);
        return given == line.options.end() ? nullptr : &given->second;
    };
    if (const std::string *tile = option("--tile"); tile && !parse_tile_size(*tile, grid)) {
        error = "--tile is W or WxH, each from 1 to " + std::to_string(SOURCE_TILE_MAX_SIDE) + " pixels";
        return false;
    }
    if (const std::string *m = option("--margin"); m && !parse_number(*m, 0, MAX_GAP_PX, grid.margin)) {
        error = "--margin is a number of pixels from 0 to " + std::to_string(MAX_GAP_PX);
        return false;
    }
    if (const std::string *s = option("--spacing"); s && !parse_number(*s, 0, MAX_GAP_PX, grid.spacing)) {
        error = "--spacing is a number of pixels from 0 to " + std::to_string(MAX_GAP_PX);
        return false;
    }
    return true;
}

// A path a .tsx names, which Tiled takes from the .tsx file's own folder.
static std::string beside(const std::string &file, const std::string &name)
{
    const size_t slash = file.find_last_of('/');
    if (name.empty() || name[0] == '/' || slash == std::string::npos)
        return name;
    return file.substr(0, slash + 1) + name;
}

static bool is_placeholder(const uint16_t *pixels)
{
    BITMAP *placeholder = placeholder_image();
    for (int y = 0; y < TILE_IMAGE_PX; ++y)
        for (int x = 0; x < TILE_IMAGE_PX; ++x)
            if (pixels[y * TILE_IMAGE_PX + x] != pixel_565(placeholder, x, y))
                return false;
    return true;
}

static void say_how_scaled(const std::string &in, const tile_grid &grid)
{
    const tile_filter filter = filter_for(grid.tile_w, grid.tile_h);
    if (filter != tile_filter::none)
        std::printf("%s: cells of %d x %d scaled to %d x %d by %s\n", in.c_str(), grid.tile_w, grid.tile_h,
                    TILE_IMAGE_PX, TILE_IMAGE_PX, filter_name(filter));
}

// Every cell as an object; the cells after the last one that is not the
// placeholder are dropped at the end.
static bool cut_into_datafile(png_rows &image, const tile_grid &grid, std::string &bytes, int &kept,
                              std::string &error)
{
    start_tile_datafile(bytes);
    kept = 0;
    const bool cut = cut_tiles(
        image, grid,
        [&](int n, const uint16_t *pixels) {
            add_tile_object(bytes, n, pixels);
            if (!is_placeholder(pixels))
                kept = n + 1;
        },
        error);
    finish_tile_datafile(bytes, kept);
    return cut;
}

static bool cut_image(const std::string &in, const std::string &image_path, tile_grid &grid, std::string &bytes,
                      int &kept, std::string &error)
{
    png_rows image;
    bool ok = open_png(image_path, image, error);
    if (ok && !plan_tile_grid(image.width, image.height, grid, error)) {
        error = image_path + ": " + error;
        ok = false;
    }
    if (ok) {
        say_how_scaled(in, grid);
        ok = cut_into_datafile(image, grid, bytes, kept, error);
    }
    close_png(image);
    return ok;
}

static int import_image(const std::string &in, const std::string &image_path, tile_grid grid,
                        const std::string &out)
{
    std::string error, bytes;
    int kept = 0;
    if (!cut_image(in, image_path, grid, bytes, kept, error))
        return fail("tiles import: " + error);
    if (kept == 0)
        return fail("tiles import: " + image_path + ": every cell shows the editor's placeholder, so there is no tile");
    if (!safe_write(out, bytes.data(), bytes.size(), error))
        return fail("tiles import: " + error);
    const int cells = grid.columns * grid.rows;
    std::printf("%s: %d tiles from %s (%d x %d cells)\n", out.c_str(), kept, in.c_str(), grid.columns, grid.rows);
    if (kept < cells)
        std::printf("left out the last %d cells: they show the editor's placeholder\n", cells - kept);
    return EXIT_DONE;
}

int run_tiles_import(const std::vector<std::string> &args)
{
    const command_form form{"tiles import", TILES_IMPORT_HELP, {"--tile", "--margin", "--spacing"}, 2,
                            "give the tileset image (or .tsx) and the datafile to write"};
    command_line line;
    int code;
    if (!take_command_line(form, args, line, code))
        return code;
    const std::string &in = line.files[0], &out = line.files[1];
    const std::string in_ext = extension_of(in);
    if (in_ext != ".png" && in_ext != ".tsx")
        return usage_error(form.name, "the tileset's name ends in .png or .tsx", form.help);
    if (extension_of(out) != ".dat")
        return usage_error(form.name, "the datafile's name ends in .dat", form.help);
    std::string error;
    if (in_ext == ".png") {
        tile_grid grid;
        if (!grid_from_options(line, grid, error))
            return usage_error(form.name, error, form.help);
        return import_image(in, in, grid, out);
    }
    if (!line.options.empty())
        return usage_error(form.name, "a .tsx gives the tile size, margin and spacing itself", form.help);
    tsx_tileset tileset;
    if (!read_tsx(in, tileset, error))
        return fail("tiles import: " + error);
    return import_image(in, beside(in, tileset.image), tileset.grid, out);
}
