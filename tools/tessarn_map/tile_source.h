// The tile images the pictures are drawn from: a tile datafile loaded
// the editor's way, with its placeholder for numbers it has no image for.
#pragma once
#include <allegro.h>

#include <string>

#include "tools/tessarn_map/tool_args.h"
#include "view/art_layout.h"

constexpr char DEFAULT_TILES[] = "tile.dat"; // taken from the current directory when --tiles is not given

// The datafile to use: --tiles if given, else ./tile.dat if it exists.
// False with the reason in error if there is none.
bool choose_tiles_file(const command_line &line, std::string &path, std::string &error);

// Loads a datafile as the editor does, at its screen's depth and 5-6-5
// order, whatever it holds; nullptr with error set if it cannot.
DATAFILE *load_tile_datafile(const std::string &path, std::string &error);

// Loads the datafile and prepares the tile images from it, with the
// editor's placeholder. Returns the number of objects in it, or -1 with
// error set.
int load_tiles(const std::string &path, std::string &error);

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
