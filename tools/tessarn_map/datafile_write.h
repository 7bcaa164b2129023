// Writing a tile datafile in the library's own format, as load_datafile
// reads it: an uncompressed packfile ("slh."), the datafile magic ("ALL."),
// the object count, then object n a named 16-bit bitmap holding tile n.
// Numbers are big-endian, the pixels little-endian 5-6-5 words.
#pragma once
#include <cstdint>
#include <string>

#include "view/art_layout.h"

// The datafile is built in bytes, one tile after another.
void start_tile_datafile(std::string &bytes);
// Appends tile n: TILE_IMAGE_PX x TILE_IMAGE_PX pixels of 5-6-5, row by row.
void add_tile_object(std::string &bytes, int n, const uint16_t *pixels);
// Keeps only the first count tiles and sets the object count.
void finish_tile_datafile(std::string &bytes, int count);
