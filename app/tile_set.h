// The tile set the editor draws with, read and taken as one, at start-up and
// at each reload: the tile datafile, checked and with a usable tile 0, and
// the record of the sheet it was cut from, whose columns lay out the palette.
#pragma once
#include <allegro.h>

#include <string>

#include "datafile/terrain_record.h"
#include "datafile/tileset_record.h"

struct tile_set {
    DATAFILE *data = nullptr;    // the tiles, usable, or null
    bool recorded = false;       // the datafile records its sheet, readably
    tileset_record sheet;        // that record, when recorded
    std::string record_problem;  // why a record that is there does not read; empty otherwise
    std::vector<tile_probability> probabilities;  // of the tiles whose probability is not 1, as kept
    std::vector<wang_set> terrains;               // the terrain sets kept, none when they do not read
    std::string terrain_problem;  // why the probabilities or terrain sets that are there do not read; empty otherwise
};

// The set at path, or one with null data and the reason, naming path, in
// problem. Touches nothing the frame loop reads, so it may run apart from it.
tile_set load_tile_set(const std::string &path, std::string &problem);
// Draws and paints with set from now on; the datafile drawn before is
// freed, and a terrain brush the set does not list ends.
void use_tile_set(const tile_set &set);
// The lines for the console on what set is beyond its tiles: its sheet, or
// why its record is not used, and its terrains, or why they are not; empty
// for a set that records none of them.
std::string describe_tile_set(const std::string &path, const tile_set &set);
