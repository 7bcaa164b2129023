// Writing a tile datafile in the library's own format, as load_datafile
// reads it: an uncompressed packfile ("slh."), the datafile magic ("ALL."),
// the object count, then object n a named 16-bit bitmap holding tile n.
// Numbers are big-endian, the pixels little-endian 5-6-5 words.
#pragma once
#include <cstdint>
#include <vector>

#include "datafile/datafile_scan.h"
#include "io/safe_write.h"
#include "view/art_layout.h"

// The datafile goes out through out one tile after another, so that no
// more than a tile of it is ever in memory.
void start_tile_datafile(safe_stream &out);
// Adds tile n: TILE_IMAGE_PX x TILE_IMAGE_PX pixels of 5-6-5, row by row,
// with the given properties after its name. Tiles come in order, from 0.
void add_tile_object(safe_stream &out, int n, const uint16_t *pixels,
                     const std::vector<datafile_property> &properties = {});
// Sets the object count, once every tile is in.
void finish_tile_datafile(safe_stream &out, int count);
