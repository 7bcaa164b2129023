// The tile images the pictures are drawn from: a tile datafile loaded by
// the editor's own checked loader, each tile's bitmap made only when a
// picture first draws it, with the editor's placeholder for numbers the
// datafile has no usable image for.
#pragma once
#include <allegro.h>

#include <string>

#include "datafile/tile_datafile_load.h"
#include "tools/tessarn_map/tool_args.h"
#include "view/art_layout.h"

constexpr char DEFAULT_TILES[] = "tile.dat"; // taken from the current directory when --tiles is not given

// The datafile to use: --tiles if given, else ./tile.dat if it exists.
// False with the reason in error if there is none.
bool choose_tiles_file(const command_line &line, std::string &path, std::string &error);

// Opens and checks a datafile as the editor loads it, at its screen's depth
// and 5-6-5 order, whatever it holds; false with error set if it cannot.
bool open_tile_file(const std::string &path, tile_datafile &tiles, std::string &error);
// Whether the editor takes the datafile as its tile.dat: object 0 a 40 x 40 bitmap.
bool holds_tiles(const tile_datafile &tiles);

// Opens the datafile the pictures are drawn from, kept for the run. Returns
// the number of objects in it, or -1 with error set.
int load_tiles(const std::string &path, std::string &error);
// That datafile, for what it records besides its tiles.
const tile_datafile &loaded_tiles();

// Tile's image, made on first use: the placeholder for a number without a
// usable image, and for one whose pixels can no longer be read (see below).
BITMAP *loaded_tile_image(int tile);
// Frees the images of tiles first to last, which a picture is done with.
void forget_tile_images(int first, int last);
// The first failure to read a tile's pixels since load_tiles, empty if none:
// the datafile was cut short while the tool had it open.
const std::string &tile_read_problem();

// The editor's placeholder image, as tile_image gives it for a number
// without a usable image.
BITMAP *placeholder_image();

// Draws tile's image into dest with its top-left at (x, y), side px
// pixels: TILE_IMAGE_PX is the image as it is; any smaller side is the
// library's stretch_blit, as the editor's far zoom draws HALF_TILE_PX,
// pixel (x, y) taken from the image's (x * TILE_IMAGE_PX / px, y * TILE_IMAGE_PX / px).
void draw_tile(BITMAP *dest, int tile, int x, int y, int px);

// The 5-6-5 value of pixel (x, y) of a 16-bit bitmap.
inline unsigned pixel_565(BITMAP *bmp, int x, int y) { return reinterpret_cast<uint16_t *>(bmp->line[y])[x]; }
