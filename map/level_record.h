// The level record: the file of any level that the map file record cannot
// hold (another size, more than one layer, empty or flipped cells, objects).
// After the map file's own magic comes a version the map file's reader
// refuses (1.0), so a program that knows only the map file says "bad map
// file" and never misreads one. Then:
//
//   offset  size  content, little-endian
//   0       8     "TESSARN" and a zero byte
//   8       4     1.0 as a 32-bit float (00 00 80 3f)
//   12      4     "LEVL"
//   16      4     the record's form, 1
//   20      4     width, cells across, 1 to 4096
//   24      4     height, cells down, 1 to 4096
//   28      4     tile layers, 1 to 8 (width x height x layers at most 2^24)
//   32      4     object layers
//   36      4     a cell's width in pixels, the unit of objects' places
//   40      4     a cell's height in pixels
//   44      4     the next object id
//   48      8     bytes of the body
//   56      4     CRC-32 (zlib's) of the body
//   60      ...   the body
//
// The body: each tile layer (its name, a byte 1 when hidden, a byte for how
// its cells are stored, then its width x height cells of 32 bits column by
// column as the map file has them (the tile in the low 16 bits, Tiled's
// flip flags in the top three, 0x00010000 for an empty cell): stored 0 as
// they are, stored 1 as runs, a count of runs and each run's length and
// cell, where that is smaller); then each object layer (its name, hidden,
// the tile layers below it, its objects: id, name, type, x, y, width,
// height and rotation as 64-bit floats, shape, tile, visible, its points
// and its properties). A text is its length (32 bits) and its bytes. Runs
// need no library to read, so a script of another program reads them too.
// Plain C++.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "map/level.h"

constexpr int LEVEL_RECORD_HEAD = 60;                         // bytes before the body
constexpr uint32_t LEVEL_RECORD_FORM = 1;                     // the form this program writes and reads
constexpr size_t LEVEL_OBJECT_BYTES_MAX = size_t(64) << 20;   // the objects' part of a body
constexpr size_t LEVEL_RECORD_BYTES_MAX =                     // the largest body, and file, of any level
    size_t(LEVEL_CELLS_MAX) * sizeof(cell_t) + LEVEL_OBJECT_BYTES_MAX + (size_t(1) << 20);
constexpr uint32_t LEVEL_TEXT_BYTES_MAX = 1u << 16;           // bytes of one name, type or value
constexpr uint32_t LEVEL_OBJECT_LAYERS_MAX = 1u << 16;        // object layers of one level

// Where bytes go as they are made, a piece at a time.
struct byte_sink {
    void *to;
    void (*put)(void *to, const uint8_t *bytes, size_t size);
};
// Where stored bytes come from, a piece at a time: up to size bytes into
// bytes, the count given; 0 at the end or when reading fails.
struct byte_source {
    void *from;
    size_t (*get)(void *from, uint8_t *bytes, size_t size);
};

// Whether the bytes begin as a level record does (the magic, the version and the tag).
bool is_level_record(const uint8_t *bytes, size_t size);
// The record of any level.
std::vector<uint8_t> encode_level_record(const level &lv);

// A record made in pieces: its body went to the sink, and its head, which
// says how long the body came out and its checksum, goes before it.
struct level_record_made {
    uint8_t head[LEVEL_RECORD_HEAD];
    uint64_t body;  // bytes of the body handed to the sink
};
// Writes the level's body to sink a piece at a time, so that no copy of
// the whole body is ever held; the same bytes as encode_level_record's.
level_record_made stream_level_record(const level &lv, byte_sink sink);
// Whether a record of lv would be read back as far as its texts and its
// object layers go: every text at most LEVEL_TEXT_BYTES_MAX, at most
// LEVEL_OBJECT_LAYERS_MAX object layers; false with the reason. Its body,
// once encoded, must also be at most LEVEL_RECORD_BYTES_MAX.
bool level_record_fits(const level &lv, std::string &why);
// The level in a record's bytes; false, with the reason and lv untouched,
// for a record cut short, damaged, of a form this program does not know,
// or of a size no level has (told before anything is unpacked).
bool decode_level_record(const uint8_t *bytes, size_t size, level &lv, std::string &why);
// The same for a record of size bytes whose head is at hand and whose body the source gives.
bool read_level_record(const uint8_t *head, byte_source body, uint64_t size, level &lv, std::string &why);

// A level's object layers and next object id, in the body's own form,
// for a step of the history that changes them.
std::vector<uint8_t> encode_object_layers(const level &lv);
// Them again, for a level of tile_layers layers; false if the bytes do not hold them whole.
bool decode_object_layers(const uint8_t *bytes, size_t size, int tile_layers, std::vector<object_layer> &layers,
                          uint32_t &next_id);
