// Tiled's rules for a tessarn map, apart from any file format: a cell's
// GID is its tile number + the first GID of the tileset it falls in, the
// top four bits of a GID flip or rotate the tile, GID 0 is an empty cell,
// import reads the tile layer named "map", else the only one, and a map of
// another size is placed on the editor's 100 x 100 or cropped to it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/tessarn_map/tool_args.h"

constexpr int FIRST_GID = 1;                    // GID of tile 0 in the exported tileset
constexpr char LAYER_NAME[] = "map";            // the tile layer import looks for first
constexpr uint32_t GID_FLAG_BITS = 0xf0000000;  // Tiled's flip and rotation flags
constexpr uint32_t EMPTY_GID = 0;               // a cell without a tile
constexpr long long GID_MAX = 0xffffffffll;     // a GID is 32 bits, its flags included
constexpr long long CHUNK_CORNER_MAX = 1ll << 30; // chunk corners beyond this, either way, are no map of any editor
constexpr char ORTHOGONAL[] = "orthogonal";     // the one orientation a square editor draws as Tiled does
constexpr char TILED_FORMAT_VERSION[] = "1.8";  // the map format export writes
constexpr char TILED_VERSION[] = "1.8.2";       // the Tiled that writes it so
constexpr int SOURCE_SIDE_MAX = 16384;          // cells across or down of a map import reads
constexpr long long SOURCE_CELLS_MAX = 1 << 24; // cells of a map held at once: 64 MiB of GIDs

// The GID an exported cell holds.
inline uint32_t gid_of_tile(uint16_t tile) { return uint32_t(tile) + FIRST_GID; }

struct tiled_tileset {
    long long firstgid;
    std::string name;  // as the messages name it: its name or its file
};

// The cells of one rectangle of a layer: the whole of a fixed-size map's
// layer, or one chunk of an infinite map's.
struct tiled_block {
    long long x = 0, y = 0;          // its top-left cell in the map's coordinates
    long long width = 0, height = 0; // cells
    std::vector<uint32_t> gids;      // width x height, row by row from the top
};

// The tile layer import reads, whole.
struct tiled_layer {
    tiled_block cells;
    // A cell as the messages name it, by its map coordinates.
    std::function<std::string(long long x, long long y)> cell_name;
    std::string empty_as = "GID 0";  // how the file writes an empty cell
    bool infinite = false;           // the cells are the bounding box of an infinite map's chunks
};

struct tiled_map {
    std::vector<tiled_tileset> tilesets;   // as the file lists them
    std::string tilesets_name = "the map"; // "\"tilesets\"", as the messages name the list
    tiled_layer layer;
};

// What the import command line asks beyond the defaults.
struct import_options {
    int at_x = 0, at_y = 0;      // where the map's top-left cell lands
    bool crop = false;           // a larger map is cut to the 100 x 100 cells from crop_x, crop_y
    int crop_x = 0, crop_y = 0;  // cells from the map's top-left (an infinite map's: its chunks' top-left)
    int fill = 0;                // the tile of the cells the map does not cover
    int empty = -1;              // the tile of empty cells; -1 refuses them
    bool ignore_flips = false;   // flipped and rotated tiles are taken unturned
    std::string layer;           // the tile layer to read; "" for LAYER_NAME or the only one
};

// What placing the map did, for the tool to tell.
struct import_tally {
    long long width = 0, height = 0;  // the cells taken from the map
    int flips_ignored = 0;            // cells taken unturned
    int empties_filled = 0;           // empty cells given options.empty
};

// A size a reader may hold: from 1 to SOURCE_SIDE_MAX a side and
// SOURCE_CELLS_MAX in all. The message's end when a size is wrong.
bool size_readable(long long width, long long height);
std::string size_rule();

// False with the fault in error for any orientation but orthogonal.
bool check_orientation(const std::string &orientation, std::string &error);

// Of the tile layers' names, the one named wanted, else the one named
// LAYER_NAME, else the only one. False with the fault in error, to follow
// the name of the list ("\"layers\" has 2 tile layers and none is named \"map\"").
bool pick_tile_layer(const std::vector<std::string> &names, const std::string &wanted, size_t &index,
                     std::string &error);

// Lays an infinite map's chunks into one block, their bounding box, with
// the cells no chunk covers empty. False with the fault in error.
bool join_chunks(const std::vector<tiled_block> &chunks, tiled_block &whole, std::string &error);

// The map's layer on the editor's cells by the options; false with the
// first cell at fault, or the size at fault, in error.
bool place_layer(const tiled_map &map, const import_options &options, map_cells_t &cells, import_tally &tally,
                 std::string &error);
