// The tile set the editor draws with, read and taken as one, at start-up and
// at each reload: the tile datafile, checked and with a usable tile 0, and
// the record of the sheet it was cut from, whose columns lay out the palette.
#pragma once
#include <allegro.h>

#include <string>

#include "datafile/tileset_record.h"

struct tile_set {
    DATAFILE *data = nullptr;    // the tiles, usable, or null
    bool recorded = false;       // the datafile records its sheet, readably
    tileset_record sheet;        // that record, when recorded
    std::string record_problem;  // why a record that is there does not read; empty otherwise
};

// The set at path, or one with null data and the reason, naming path, in
// problem. Touches nothing the frame loop reads, so it may run apart from it.
tile_set load_tile_set(const std::string &path, std::string &problem);
// Draws with set from now on; the datafile drawn before is freed.
void use_tile_set(const tile_set &set);
// One line for the console on what set is beyond its tiles: its sheet, or
// why its record is not used; empty for a set that records none.
std::string describe_tile_set(const std::string &path, const tile_set &set);
