#include "tools/tessarn_map/tile_source.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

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

static tile_datafile loaded;      // the tile datafile the pictures draw from, open for the run
static std::string read_problem;  // the first tile whose pixels could not be read, and why; empty if none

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

bool open_tile_file(const std::string &path, tile_datafile &tiles, std::string &error)
{
    start_library_as_the_editors_screen();
    return open_tile_datafile(path, tiles, error);
}

bool holds_tiles(const tile_datafile &tiles)
{
    if (tiles.objects.empty())
        return false;
    const datafile_object &first = tiles.objects[0];
    return first.type == uint32_t(DAT_BITMAP) && first.width == TILE_IMAGE_PX && first.height == TILE_IMAGE_PX;
}

// At the end of the run, before the library itself is shut down.
static void close_loaded_tiles() { close_tile_datafile(loaded); }

int load_tiles(const std::string &path, std::string &error)
{
    if (!open_tile_file(path, loaded, error))
        return -1;
    static const bool closed_at_exit = std::atexit(close_loaded_tiles) == 0;  // once, after the library's own shutdown is registered
    (void)closed_at_exit;
    if (!holds_tiles(loaded)) {
        const std::string side = std::to_string(TILE_IMAGE_PX);
        error = path + ": object 0 is not a " + side + " x " + side + " bitmap, so this is no tile datafile";
        close_tile_datafile(loaded);
        return -1;
    }
    read_problem.clear();
    return int(loaded.objects.size());
}

const tile_datafile &loaded_tiles() { return loaded; }

BITMAP *loaded_tile_image(int tile)
{
    if (tile < 0 || size_t(tile) >= loaded.objects.size() || tile_fault_of(loaded.objects[tile]) != tile_fault::none)
        return tile_placeholder();
    std::string problem;
    BITMAP *image = tile_datafile_bitmap(loaded, size_t(tile), problem);
    if (!image && read_problem.empty())
        read_problem = problem;
    return image ? image : tile_placeholder();
}

void forget_tile_images(int first, int last)
{
    for (int tile = first; tile <= last; ++tile)
        forget_tile_datafile_bitmap(loaded, size_t(tile));
}

const std::string &tile_read_problem() { return read_problem; }

BITMAP *placeholder_image()
{
    start_library_as_the_editors_screen();
    return tile_placeholder();
}

void draw_tile(BITMAP *dest, int tile, int x, int y, int px)
{
    BITMAP *image = loaded_tile_image(tile);
    if (px == TILE_IMAGE_PX)
        blit(image, dest, 0, 0, x, y, TILE_IMAGE_PX, TILE_IMAGE_PX);
    else
        stretch_blit(image, dest, 0, 0, TILE_IMAGE_PX, TILE_IMAGE_PX, x, y, px, px);
}
