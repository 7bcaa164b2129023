#include "tools/tessarn_map/tile_source.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

#include "view/datafile_check.h"
#include "datafile/datafile_load.h"
#include "view/tile_image.h"

// Anything at the name counts, so that a FIFO or folder called tile.dat is
// refused by name rather than taken for no tile datafile at all.
static bool file_exists(const char *path)
{
    struct stat info;
    return lstat(path, &info) == 0;
}

bool choose_tiles_file(const command_line &line, std::string &path, std::string &error)
{
    auto given = line.options.find("--tiles");
    if (given != line.options.end()) {
        path = given->second;
        return true;
    }
    if (file_exists(DEFAULT_TILES)) {
        path = DEFAULT_TILES;
        return true;
    }
    error = "tile images needed: give --tiles FILE (there is no ./tile.dat here)";
    return false;
}

// Without a display the library packs 16-bit pixels blue-high; the editor's
// screen is red-high 5-6-5, and the pictures must show the tiles as it does.
constexpr int RED_SHIFT_565 = 11;
constexpr int GREEN_SHIFT_565 = 5;
constexpr int BLUE_SHIFT_565 = 0;

static DATAFILE *loaded_tiles = nullptr;  // the tile datafile the pictures draw from, kept for the run

static void start_library_as_the_editors_screen()
{
    static bool started = false;  // the library is up, once for the run
    if (started)
        return;
    install_allegro(SYSTEM_NONE, &errno, std::atexit);
    set_color_depth(COLOUR_DEPTH);
    _rgb_r_shift_16 = RED_SHIFT_565;
    _rgb_g_shift_16 = GREEN_SHIFT_565;
    _rgb_b_shift_16 = BLUE_SHIFT_565;
    started = true;
}

DATAFILE *load_tile_datafile(const std::string &path, std::string &error)
{
    start_library_as_the_editors_screen();
    return load_checked_datafile(path, error);
}

int load_tiles(const std::string &path, std::string &error)
{
    DATAFILE *data = load_tile_datafile(path, error);
    if (!data)
        return -1;
    if (!tiles_usable(data)) {
        const std::string side = std::to_string(TILE_IMAGE_PX);
        error = path + ": object 0 is not a " + side + " x " + side + " bitmap, so this is no tile datafile";
        unload_datafile(data);
        return -1;
    }
    loaded_tiles = data;
    prepare_tile_images(loaded_tiles);
    return datafile_objects(data);
}

BITMAP *placeholder_image()
{
    start_library_as_the_editors_screen();
    return tile_placeholder();
}

void draw_tile(BITMAP *dest, int tile, int x, int y, int px)
{
    BITMAP *image = tile_image(tile);
    if (!image)
        rectfill(dest, x, y, x + px - 1, y + px - 1, 0);
    else if (px == TILE_IMAGE_PX)
        blit(image, dest, 0, 0, x, y, TILE_IMAGE_PX, TILE_IMAGE_PX);
    else
        stretch_blit(image, dest, 0, 0, TILE_IMAGE_PX, TILE_IMAGE_PX, x, y, px, px);
}
