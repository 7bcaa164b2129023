// Reads a datafile's structure before the library's loader sees it. The
// loader trusts every count and size it reads (a short or lying file makes
// it free memory twice or write past its buffers), so only a file that
// passes here is handed to it. Plain C++ without the graphics library.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io/file_window.h"

// Limits that no real tileset comes near.
constexpr int32_t DATAFILE_MAX_OBJECTS = 65536;          // objects at all levels: one per 16-bit tile number
constexpr int DATAFILE_MAX_NESTING = 4;                  // datafile objects inside datafile objects
constexpr int DATAFILE_MAX_BITMAP_SIDE = 4096;           // pixels, width and height of one bitmap
constexpr int DATAFILE_MAX_PROPERTIES = 256;             // properties (name, origin, date ...) of one object
constexpr int32_t DATAFILE_MAX_PROPERTY_BYTES = 65536;   // text of one property
constexpr size_t DATAFILE_MAX_BYTES = size_t(256) << 20; // file size, and all its data once unpacked

// The library's 32-bit type ids, four characters read big-endian.
constexpr uint32_t datafile_id(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) << 24 | uint32_t(uint8_t(b)) << 16 | uint32_t(uint8_t(c)) << 8 | uint8_t(d);
}

constexpr size_t NO_PIXELS = SIZE_MAX;  // datafile_object::pixels_at of an object whose pixels are packed, or no bitmap's

// One object of the outermost datafile, as the check read it.
struct datafile_object {
    uint32_t type;          // four-character type id, e.g. datafile_id('B','M','P',' ')
    int width, height;      // pixels, for bitmaps; 0 for other objects
    int depth = 0;          // bits per pixel as stored (8, 15, 16, 24, 32, -32), for bitmaps
    size_t data_bytes = 0;  // the chunk's size once unpacked
    const uint8_t *pixels = nullptr;  // a bitmap's pixels, rows top down, inside the scanned bytes; null when packed
    size_t pixels_at = NO_PIXELS;     // bytes into the file where those pixels begin, NO_PIXELS when packed
};

// A property of an object: the library keeps every one it reads, whatever its id.
struct datafile_property {
    uint32_t id;       // four-character id, e.g. datafile_id('N','A','M','E')
    std::string text;  // its bytes as the file holds them
};

struct datafile_scan {
    bool ok = false;
    std::string problem;                  // what is wrong, naming the object and the field; empty when ok
    std::vector<datafile_object> objects; // the outermost datafile's objects, in order, when ok
    std::vector<datafile_property> first_properties;  // object 0's properties, in the file's order, when ok
};

// The whole file's bytes, packed ("slh!") or not ("slh.").
datafile_scan scan_datafile(const uint8_t *bytes, size_t size);

// The file open in file, checked as scan_datafile checks it but read
// forward through the window, so that a plain file of any size is checked
// holding a piece of it at a time; its objects' pixels are then known only
// by where they lie (pixels_at), and the window is emptied at the end. A
// packed file, and any file the check refuses, is read whole and checked by
// scan_datafile, so that a refusal gives the same reason.
datafile_scan scan_datafile_file(file_window &file);
