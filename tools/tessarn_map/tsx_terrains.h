// A Tiled tileset's tiles beyond their pictures, as a .tsx holds them:
// each <tile>'s probability, and the <wangsets> (terrain sets) with their
// colours and each <wangtile>'s Wang id; read from the <tileset> element
// and written back into one.
#pragma once
#include <tinyxml2.h>

#include <string>
#include <vector>

#include "datafile/terrain_record.h"

struct tsx_terrains {
    std::vector<tile_probability> probabilities;  // in rising tile number, none of 1
    std::vector<wang_set> sets;
    std::vector<std::string> left_out;             // what the file holds that is not kept, one line each
};

// Reads them from the <tileset> element; false with the reason when one
// does not read. Terrains in the forms of Tiled before 1.5 are left out,
// each named in left_out.
bool read_tsx_terrains(const tinyxml2::XMLElement *tileset, tsx_terrains &terrains, std::string &error);
// False with the reason when a tile they name is past the sheet's cells.
bool terrains_fit_sheet(const tsx_terrains &terrains, int cells, std::string &error);
// Writes them into the <tileset> element open in out, after its <image>, as Tiled orders them.
void print_tsx_terrains(tinyxml2::XMLPrinter &out, const std::vector<tile_probability> &probabilities,
                        const std::vector<wang_set> &sets);
