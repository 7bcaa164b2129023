// The tileset a Tiled map is exported with: the user's own tileset that
// the tile datafile was cut from, while it is in place and unchanged and
// holds every tile the map uses; else the picture of the datafile's tiles,
// drawn beside the map in the sheet's own columns.
#pragma once
#include <string>

#include "map/level.h"
#include "tools/tessarn_map/tool_args.h"
#include "tools/tessarn_map/tsx_write.h"

// The tileset for the level's map at line.files[1], drawn from the tile datafile
// the line names (--tiles, else ./tile.dat); the picture, if one is
// needed, is written here. said is the console's line telling which it is
// and why. False with the reason in error.
bool export_tileset(const command_line &line, const level &lv, map_tileset &tileset, std::string &said,
                    std::string &error);
