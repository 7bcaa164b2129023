// Tiled's rules for a tessarn level, apart from any file format: a cell's
// GID is its tile number + the first GID of the tileset it falls in, the
// top three bits of a GID flip the tile as a level's cell keeps it, GID 0
// is an empty cell, every tile layer comes in (or the one --layer names)
// with the object layers in their places among them, and the map keeps its
// own size or is placed into the size --size gives.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "map/level.h"
#include "tools/tessarn_map/tool_args.h"

constexpr int FIRST_GID = 1;                    // GID of tile 0 in the exported tileset
constexpr char LAYER_NAME[] = "map";            // the name of a level's layer from a CSV
constexpr uint32_t GID_FLAG_BITS = 0xf0000000;  // Tiled's flip and rotation flags
constexpr uint32_t GID_FLIP_BITS = 0xe0000000;  // horizontal, vertical, diagonal: a cell's own flips
constexpr uint32_t EMPTY_GID = 0;               // a cell without a tile
constexpr long long GID_MAX = 0xffffffffll;     // a GID is 32 bits, its flags included
constexpr long long CHUNK_CORNER_MAX = 1ll << 30; // chunk corners beyond this, either way, are no map of any editor
constexpr char ORTHOGONAL[] = "orthogonal";     // the one orientation a square editor draws as Tiled does
constexpr char TILED_FORMAT_VERSION[] = "1.8";  // the map format export writes
constexpr char TILED_VERSION[] = "1.8.2";       // the Tiled that writes it so
constexpr int SOURCE_SIDE_MAX = 16384;          // cells across or down of a map import reads
constexpr long long SOURCE_CELLS_MAX = 1 << 24; // cells of all a map's tile layers held at once: 64 MiB of GIDs
constexpr long long TILE_SIDE_PX_MAX = 1 << 16; // a map's tilewidth and tileheight, pixels
constexpr long long TILED_ID_MAX = 0x7fffffff;  // Tiled numbers objects with a signed 32-bit int
constexpr size_t OBJECTS_MAX = size_t(1) << 18; // objects of a map import takes, far above any level's: a few hundred bytes each

static_assert(GID_FLIP_BITS == CELL_FLIPS, "a cell keeps Tiled's flip flags in Tiled's own bits");

// The GID an exported cell holds: 0 for an empty cell, the flips kept.
inline uint32_t gid_of_cell(cell_t cell)
{
    return cell_empty(cell) ? EMPTY_GID : (uint32_t(tile_of(cell)) + FIRST_GID) | (cell & CELL_FLIPS);
}

// A map cell's pixels as export writes them (tilewidth, tileheight).
struct cell_px {
    int w, h;
};
// The level's cell size, the unit its objects lie in; a level without
// objects takes the tileset's tile size, so Tiled draws it as the editor does.
cell_px exported_cell(const level &lv, int tile_w, int tile_h);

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

// A tile layer, whole; every layer of a map has the same block of cells.
struct tiled_layer {
    std::string name;
    bool hidden = false;  // the layer, or a group holding it, is not visible
    tiled_block cells;
    // A cell as the messages name it, by its map coordinates.
    std::function<std::string(long long x, long long y)> cell_name;
};

// An object as the file holds it: a tile object's GID waits in gid until
// the tilesets make it a tile.
struct tiled_object {
    level_object object;       // its tile CELL_EMPTY for now
    uint32_t gid = EMPTY_GID;  // a tile object's GID, flags included
    std::string owner;         // as the messages name it
};

struct tiled_object_layer {
    object_layer layer;  // its name, hidden flag and place; the objects wait below
    std::vector<tiled_object> objects;
};

struct tiled_map {
    std::vector<tiled_tileset> tilesets;   // as the file lists them
    std::string tilesets_name = "the map"; // "\"tilesets\"", as the messages name the list
    std::vector<tiled_layer> layers;       // the tile layers taken, bottom first
    std::vector<tiled_object_layer> object_layers;  // in the file's order
    bool infinite = false;                 // the cells are the bounding box of an infinite map's chunks
    int tile_w = DEFAULT_CELL_PX, tile_h = DEFAULT_CELL_PX;  // tilewidth and tileheight, the objects' pixels
    uint32_t next_object_id = 1;           // nextobjectid, if the file gives it
    int image_layers = 0;                  // image layers, which a level has no place for
};

// A map's size as its head gives it: an infinite map's comes from its chunks.
struct map_head {
    bool infinite = false;
    long long width = 0, height = 0;
};

// What the import command line asks beyond the defaults.
struct import_options {
    bool sized = false;          // --size: the map goes into a level of width x height
    int width = 0, height = 0;
    int at_x = 0, at_y = 0;      // where the map's top-left cell taken lands
    bool crop = false;           // a map larger than the size is cut to it from crop_x, crop_y
    int crop_x = 0, crop_y = 0;  // cells from the map's top-left (an infinite map's: its chunks' top-left)
    int fill = 0;                // the first layer's tile in the cells the map does not cover
    int empty = -1;              // the tile of the first layer's empty cells; -1 keeps them empty
    bool ignore_flips = false;   // flipped tiles are taken unturned
    std::string layer;           // the one tile layer to read; "" for every one
};

// What placing the map did, for the tool to tell.
struct import_tally {
    long long width = 0, height = 0;  // the cells taken from the map
    int flips_ignored = 0;            // cells and tile objects taken unturned
    int empties_filled = 0;           // empty cells given options.empty
    int ids_given = 0;                // objects without an id of their own, or with one taken, given a new one
};

// Whether a reader may hold layers of width x height: from 1 to
// SOURCE_SIDE_MAX a side and SOURCE_CELLS_MAX in all the layers. The
// message's end when a size is wrong.
bool size_readable(long long width, long long height, long long layers = 1);
std::string size_rule();

// False with the fault in error for any orientation but orthogonal.
bool check_orientation(const std::string &orientation, std::string &error);

// Which of the tile layers (by name, in the file's order) are read: the
// first one named wanted, or every one when wanted is "". False with the
// fault in error, to follow the name of the list ("\"layers\" has no tile
// layer named \"roof\"; ...").
bool pick_tile_layers(const std::vector<std::string> &names, const std::string &wanted, std::vector<bool> &picked,
                      std::string &error);

// Whether the tile layers picked (pick_tile_layers) of a map of that head
// fit a reader's bounds (size_readable); false with the fault in error.
bool picked_layers_fit(const std::vector<bool> &picked, const map_head &head, std::string &error);

// The bounding box of every layer's chunks of an infinite map, checked
// against size_readable; false with the fault in error.
bool chunks_box(const std::vector<std::vector<tiled_block>> &layers, tiled_block &box, std::string &error);
// False with the fault in error once the map's object layers hold more than OBJECTS_MAX objects in all.
bool objects_within_bounds(const tiled_map &map, std::string &error);

// Lays chunks into block, the box of chunks_box, the cells no chunk covers empty.
void lay_chunks(const std::vector<tiled_block> &chunks, const tiled_block &box, tiled_block &block);
// Each tile layer of out its chunks (chunks[i] for layer i) laid into their
// common box, each layer's chunks let go once laid; false with the fault in error.
bool lay_out_chunks(std::vector<std::vector<tiled_block>> &chunks, tiled_map &out, std::string &error);

// The map as a level by the options: its own size, or placed into
// options' size; false with the first cell, object or size at fault in
// error, and lv untouched.
bool place_map(const tiled_map &map, const import_options &options, level &lv, import_tally &tally,
               std::string &error);
