// The level file read and written the way the editor reads and saves it
// (map/level_file.h: the 20012-byte map file for a plain level, the level
// record for any other), for every command that takes one, and the words
// info uses to say why a file does not load.
#pragma once
#include <string>

#include "map/level.h"
#include "map/map_check.h"

// Reads a level file the editor would load into lv; otherwise false with
// the reason, as info gives it, in error.
bool load_level_file(const std::string &path, level &lv, std::string &error);
// Writes lv to path through the safe write, refusing a level whose file
// would not read back; false with the reason in error.
bool write_level_file(const std::string &path, const level &lv, std::string &error);

// "0.58 (bytes e1 7a 14 3f)": the file's version and the bytes that hold it.
std::string version_text(const map_file_facts &facts);
// Whether the editor loads a map file record and, if not, why.
std::string verdict_text(const map_file_facts &facts);
