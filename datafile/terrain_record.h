// What tessarn-map tiles import keeps of a Tiled tileset's tiles beyond
// their pictures, as more properties of the tile datafile's object 0 with
// ids of their own, which the library's loader keeps and otherwise
// ignores: each tile's probability where it is not 1 (the weight by which
// a brush that chooses among tiles takes it), and the tileset's Wang sets
// (Tiled's terrain sets: corner, edge and mixed), each with its colours
// and each of its tiles' Wang id. A datafile made before these were kept
// has none, and reads as having no terrains. Plain C++.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "datafile/datafile_scan.h"
#include "datafile/tileset_record.h"

constexpr int WANG_PLACES = 8;          // a Wang id's places, in Tiled's order: top, top right, right, bottom right, bottom, bottom left, left, top left
constexpr int WANG_COLOURS_MAX = 254;   // colours of one set, numbered from 1 in a Wang id, where 0 is none
constexpr int WANG_SETS_MAX = 256;      // sets of one tileset, far past any made by hand
constexpr int NO_TILE = -1;             // a set or colour that names no tile to show it by
constexpr int RECORDED_TILE_MAX = DATAFILE_MAX_OBJECTS - 1;  // the highest tile number a record names

enum class wang_kind : uint8_t { corner, edge, mixed };
using wang_id = std::array<uint8_t, WANG_PLACES>;

struct wang_colour {
    std::string name;
    std::string colour = "#000000";  // as Tiled writes it, #rrggbb or #aarrggbb
    int tile = NO_TILE;              // the tile that shows it, or NO_TILE
    double probability = 1;          // 0 or more
};

struct wang_tile {
    int tile;    // 0..RECORDED_TILE_MAX
    wang_id id;  // each place 0..the set's colours
};

struct wang_set {
    std::string name;
    wang_kind kind = wang_kind::corner;
    int tile = NO_TILE;                // the tile that shows the set, or NO_TILE
    std::vector<wang_colour> colours;  // colour n of a Wang id is colours[n - 1]; 1..WANG_COLOURS_MAX of them
    std::vector<wang_tile> tiles;      // in rising tile number, each tile once
};

struct tile_probability {
    int tile;            // 0..RECORDED_TILE_MAX
    double probability;  // 0 or more, never 1
};

// The tiles whose probability is not 1, in rising tile number: none when
// the datafile keeps none, unreadable (with the reason in problem, and
// nothing in probabilities) when they are there but do not read.
record_found read_tile_probabilities(const std::vector<datafile_property> &properties,
                                     std::vector<tile_probability> &probabilities, std::string &problem);
// A tile's probability: 1 unless listed.
double probability_of(const std::vector<tile_probability> &probabilities, int tile);

// The Wang sets, as read_tile_probabilities reads the probabilities.
record_found read_wang_sets(const std::vector<datafile_property> &properties, std::vector<wang_set> &sets,
                            std::string &problem);

// The properties that hold both, added to properties to be written on
// object 0 beside the sheet's record, each at most part_bytes long; false,
// with the reason, when they are more than the datafile's properties can hold.
bool terrain_record_properties(const std::vector<tile_probability> &probabilities, const std::vector<wang_set> &sets,
                               std::vector<datafile_property> &properties, std::string &problem,
                               size_t part_bytes = DATAFILE_MAX_PROPERTY_BYTES);

// "corner", "edge" or "mixed", as Tiled writes a set's type.
const char *wang_kind_word(wang_kind kind);
bool wang_kind_of(const std::string &word, wang_kind &kind);
// A colour as Tiled writes one: '#' and six or eight hex digits.
bool wang_colour_text(const std::string &text);
// A Wang id as Tiled writes one, "0,1,0,2,0,1,0,1": eight numbers of 0..WANG_COLOURS_MAX.
bool wang_id_of(const std::string &text, wang_id &id);
std::string wang_id_words(const wang_id &id);
// Whether a probability as given reads: a finite number, 0 or more.
bool probability_text(const std::string &text, double &probability);
// The shortest text that reads back as the same probability.
std::string probability_words(double probability);
