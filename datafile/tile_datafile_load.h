// The tile datafile, loaded fast. A file of plain (not packed) 16-bit
// bitmaps, as tessarn-map tiles import and the art tool write it, has its
// bitmaps built straight from the bytes the check walked, each pixel as the
// library's loader reads it, with the pages of the file given back as they
// are used; any other passes the check and goes to the library's loader.
// Either way the result is a datafile that unload_datafile frees.
#pragma once
#include <allegro.h>

#include <string>

// The datafile at path, or null with a one-line reason naming path.
DATAFILE *load_checked_tiles(const std::string &path, std::string &problem);
