// The level a run starts with: the level file named on the command line
// when it loads, else the plain start level, opened before the banner's
// prompt; and what the opening found, told on the console.
#pragma once
#include <string>

#include "map/open_level.h"

// Opens the start level (map_file, or the default file when empty) and
// says on the console what was found. Without a named file it prints
// nothing but a copy an earlier run left.
void open_start_level(const std::string &map_file);
// What the opening found, until its kept work is answered for.
level_opening &start_opening();
