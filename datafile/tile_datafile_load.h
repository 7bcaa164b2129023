// The tile datafile, loaded fast. A file of plain (not packed) 16-bit
// bitmaps, as tessarn-map tiles import and the art tool write it, has its
// bitmaps built straight from the bytes the check walked, each pixel as the
// library's loader reads it, with the pages of the file given back as they
// are used; any other passes the check and goes to the library's loader.
// Either way the result is a datafile that unload_datafile frees.
#pragma once
#include <allegro.h>

#include <cstdint>
#include <string>
#include <vector>

#include "datafile/datafile_scan.h"
#include "io/file_window.h"

// The datafile at path, or null with a one-line reason naming path; with
// first_properties, object 0's properties too (where the tileset record is).
DATAFILE *load_checked_tiles(const std::string &path, std::string &problem,
                             std::vector<datafile_property> *first_properties = nullptr);

// The same datafile checked whole but with no bitmap made until it is
// asked for, so that a job drawing a few tiles of a large set makes only
// those: a file the fast path builds is read forward once for the check,
// holding a piece of it at a time, and each bitmap is made from its pixels
// in the file on first use, as the fast path makes it; any other file goes
// whole to the library's loader at once.
struct tile_datafile {
    std::string path;                      // as given, for the messages
    file_window file;                      // kept open for the pixels
    std::vector<datafile_object> objects;  // every object as the editor loads it: its type, size and depth
    std::vector<datafile_property> first_properties;  // object 0's, where the tileset record is
    DATAFILE *loaded = nullptr;            // the library's load of a file the fast path cannot build, else null
    std::vector<BITMAP *> built;           // by object, the bitmaps made so far; null until first asked for
    std::vector<uint16_t> stored_to_pixel; // each stored 5-6-5 value as the library's loader makes it
    bool identity = false;                 // stored_to_pixel changes nothing, so rows are copied as they are
};

// False, with a one-line reason naming path, as load_checked_tiles words it.
bool open_tile_datafile(const std::string &path, tile_datafile &tiles, std::string &problem);
// Object n's bitmap, made on first use and kept: null for an object that
// is no bitmap, or, with problem set, when the file no longer holds its pixels.
BITMAP *tile_datafile_bitmap(tile_datafile &tiles, size_t n, std::string &problem);
// Frees object n's bitmap once a job is done with it; it is made again if asked for.
void forget_tile_datafile_bitmap(tile_datafile &tiles, size_t n);
void close_tile_datafile(tile_datafile &tiles);
