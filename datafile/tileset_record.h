// What tessarn-map tiles import keeps of the tileset a tile datafile was cut
// from, as properties of the datafile's object 0 with ids of their own,
// which the library's loader keeps and otherwise ignores: the sheet's
// columns and rows (for laying the tiles out as the sheet has them), and
// what an export needs to point back at the sheet instead of drawing it
// anew (where it is, its kind, its grid, and a hash of its files, to tell
// whether it is still the sheet the tiles came from). Plain C++.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "datafile/datafile_scan.h"

enum class tileset_kind { png, tsx };  // a tileset image, or a Tiled tileset naming one

// A whole file's zlib crc32 and size: enough to tell that it was not changed.
struct file_hash {
    uint32_t crc32 = 0;
    uint64_t bytes = 0;
    bool operator==(const file_hash &other) const { return crc32 == other.crc32 && bytes == other.bytes; }
};

struct tileset_record {
    int columns = 0, rows = 0;      // cells of the sheet across and down, each 1 or more
    tileset_kind kind = tileset_kind::png;
    std::string source;             // the .png or .tsx, relative to the datafile's folder
    std::string name;               // a .tsx's name; empty for a PNG
    int tile_w = 0, tile_h = 0;     // a cell of the sheet, in pixels
    int margin = 0, spacing = 0;    // pixels before the first cell and between cells
    int image_w = 0, image_h = 0;   // the sheet's image, in pixels
    file_hash source_hash;          // of the .png or .tsx
    file_hash image_hash;           // of the .tsx's image; for a PNG the same as source_hash
};

enum class record_found { none, read, unreadable };

// The record among a datafile's object 0 properties: none when the datafile
// has none of them (one made before they were written), unreadable (with
// the reason in problem) when they are there but do not make a record.
record_found read_tileset_record(const std::vector<datafile_property> &properties, tileset_record &record,
                                 std::string &problem);

// The properties that hold record, to be written on object 0.
std::vector<datafile_property> tileset_record_properties(const tileset_record &record);

// "8 columns x 6 rows of 32 x 32 cells" and the like, for messages.
std::string describe_sheet(const tileset_record &record);
