// A level as one value: its size, its tile layers and their cells, and the
// object layers a game places on it, with the cell conventions every
// subsystem shares. Plain C++; the editor has one current level
// (open_level.h), and every editing step, the history, the journal and the
// files take the level they act on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// A cell: its tile number in the low 16 bits and Tiled's three flip flags
// in the top bits, or CELL_EMPTY, which shows nothing of its layer.
using cell_t = uint32_t;
constexpr cell_t CELL_TILE = 0x0000ffff;      // the tile number's bits
constexpr cell_t CELL_EMPTY = 0x00010000;     // no tile at all
constexpr cell_t FLIP_H = 0x80000000;         // drawn mirrored left to right
constexpr cell_t FLIP_V = 0x40000000;         // drawn mirrored top to bottom
constexpr cell_t FLIP_D = 0x20000000;         // drawn mirrored along its top-left to bottom-right diagonal
constexpr cell_t CELL_FLIPS = FLIP_H | FLIP_V | FLIP_D;

inline int tile_of(cell_t cell) { return int(cell & CELL_TILE); }
inline bool cell_empty(cell_t cell) { return cell == CELL_EMPTY; }
// A tile number's cell, unflipped: the low 16 bits, as a painted cell takes them.
inline cell_t tile_cell(int tile) { return cell_t(tile) & CELL_TILE; }

constexpr int PLAIN_LEVEL_SIDE = 100;                  // cells a side of the level the editor starts with
constexpr int LEVEL_SIDE_MAX = 4096;                   // cells a side of any level
constexpr long long LEVEL_CELLS_MAX = 1ll << 24;       // cells in all the layers of one level
constexpr int LEVEL_LAYERS_MAX = 8;                    // tile layers of one level
constexpr int DEFAULT_CELL_PX = 40;                    // pixels a side of a cell, the unit of objects' places

// A cell's place in all of a level's layers, layer by layer, fits 32 bits.
static_assert(LEVEL_CELLS_MAX <= std::numeric_limits<uint32_t>::max(), "cell places are 32-bit");

struct cell_pos {
    int x;  // column, may lie past the level when the pointer is past the view
    int y;  // row, likewise
};

// A block of cells, both corners included; empty when x2 < x1 or y2 < y1.
struct map_rect {
    int x1, y1, x2, y2;
};

struct tile_layer {
    std::string name;            // as Tiled names it; "map" for the level the editor makes
    bool hidden = false;         // left out of the view, the radar and render
    std::vector<cell_t> cells;   // width x height, cell (x, y) at cell_index(level, x, y)
};

enum class object_shape : uint8_t { rectangle, ellipse, point, polygon, polyline };

struct object_point {
    double x, y;  // pixels from the object's place
};

struct object_property {
    std::string name;
    std::string type;   // Tiled's type ("string", "int", ...), kept as written
    std::string value;  // as text
};

// One object a game places: a spawn point, a trigger area, a path.
struct level_object {
    uint32_t id = 0;                       // unique in the level, from 1
    std::string name;
    std::string type;                      // Tiled's type or class
    double x = 0, y = 0;                   // its place, in pixels of the level's cells (cell_w_px, cell_h_px)
    double width = 0, height = 0;          // pixels; 0 for a point
    double rotation = 0;                   // degrees clockwise
    object_shape shape = object_shape::rectangle;
    std::vector<object_point> points;      // a polygon's or polyline's corners
    cell_t tile = CELL_EMPTY;              // a tile object's tile, else CELL_EMPTY
    bool visible = true;
    std::vector<object_property> properties;
};

struct object_layer {
    std::string name;
    bool hidden = false;
    int above_tile_layers = 0;             // tile layers below it, for Tiled's order of layers
    std::vector<level_object> objects;
};

// A cell as it was before one change the history has not yet taken in.
struct cell_change {
    uint32_t at;   // layer * cells a layer + the cell's index in its layer
    cell_t was;
};

// A layer changed whole since the history last closed a step: each of its
// cells' value then XOR its value now, after room for the head of the run
// the history makes of them (edit_history.h), so that the words can become
// the step as they are.
struct layer_flips {
    int layer;
    std::vector<uint32_t> words;  // 2 + cells a layer; cell i's flips at words[2 + i]
};
constexpr int LAYER_FLIPS_HEAD = 2;  // the words before the first cell's flips

struct level {
    int width = 0, height = 0;                  // cells across and down, 1..LEVEL_SIDE_MAX
    int cell_w_px = DEFAULT_CELL_PX;            // pixels of one cell, across and down, in which objects lie
    int cell_h_px = DEFAULT_CELL_PX;
    std::vector<tile_layer> layers;             // bottom first, 1..LEVEL_LAYERS_MAX
    std::vector<object_layer> object_layers;    // in Tiled's order among themselves
    uint32_t next_object_id = 1;

    // What the editing keeps of it; every change through set_level_cell
    // or set_level_layer updates them all.
    uint64_t revision = 0;                 // new with every change, never another level's, for what is drawn from it
    uint64_t content = 0;                  // level_content() of the cells, kept up to date
    std::vector<cell_change> changes;      // changed since the history last closed a step, oldest first
    std::vector<layer_flips> whole;        // layers changed whole since then; their cells are not in changes
    uint32_t whole_layers = 0;             // bit n: layer n is in whole
};

// A level of width x height with `layers` tile layers: the first all
// `first`, the ones above empty.
level make_level(int width, int height, int layers = 1, cell_t first = 0);
// The level the editor starts with: 100 x 100 cells of tile 0, one layer.
level plain_start_level();
// Whether size and layers lie within the limits above.
bool level_size_allowed(long long width, long long height, long long layers = 1);

inline size_t layer_cells(const level &lv) { return size_t(lv.width) * size_t(lv.height); }
// Each column's cells lie together, a column after the one on its left, as the map file has them.
inline uint32_t cell_index(const level &lv, int x, int y) { return uint32_t(x) * uint32_t(lv.height) + uint32_t(y); }
inline bool cell_in_level(const level &lv, cell_pos c) { return c.x >= 0 && c.x < lv.width && c.y >= 0 && c.y < lv.height; }
inline cell_t level_cell(const level &lv, int layer, cell_pos c) { return lv.layers[layer].cells[cell_index(lv, c.x, c.y)]; }

// The one way an edit changes a cell: the change is kept for the history
// and the level's revision and content follow. No-op when the cell already holds value.
void set_level_cell(level &lv, int layer, uint32_t index, cell_t value);
// Every cell of a layer at once, kept for the history as a copy of the
// layer as it was rather than cell by cell: the fast way to change most of
// a large layer. No-op when the layer already holds those cells.
void fill_level_layer(level &lv, int layer, cell_t value);
void set_level_layer(level &lv, int layer, const std::vector<cell_t> &cells);
// An edit that changes at least this share (1 / n) of a layer's cells
// gives the layer whole; fewer go cell by cell, which then costs less.
constexpr size_t WHOLE_LAYER_SHARE = 16;
inline bool give_layer_whole(const level &lv, size_t changed) { return changed * WHOLE_LAYER_SHARE >= layer_cells(lv); }
// Changes applied as the history applies them (undo, redo, a replay): the
// cells at `at` and on take value ^ flips[i], where flips[i] is not 0; the
// content follows, nothing is kept for the history. The caller makes the
// revision new once it is done (level_touched).
void apply_level_flips(level &lv, uint32_t at, const uint32_t *flips, size_t count);
// Gives the level a new revision: after changes made without set_level_cell.
void level_touched(level &lv);

// A number standing for every cell's place and value: two levels of the
// same size and layers hold the same cells when their numbers are equal
// (short of a 1 in 2^64 chance); kept up to date cell by cell.
uint64_t level_content(const level &lv);
// The same number for the cells of one layer only; level_content is the sum over the layers.
uint64_t layer_content(const level &lv, int layer);
// A number standing for all of the level but its cells, as its file keeps
// it: the layers' names and hidden flags, the cell size, the objects and
// the next object id. Computed afresh each time; a few bytes an object.
uint64_t level_details(const level &lv);
// After cells were written directly (a level just read or built).
void level_rebuilt(level &lv);

// The level the specified map file holds as it is: 100 x 100 cells, one
// layer, no empty cell, no flipped cell and no objects.
bool level_is_plain(const level &lv);
