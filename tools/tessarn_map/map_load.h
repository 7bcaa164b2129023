// Loading a map file the way the editor would, for the commands that read
// one, and the words info uses to say why a file does not load.
#pragma once
#include <string>

#include "map/map_check.h"
#include "tools/tessarn_map/tool_args.h"

// Reads a map file the editor would load into cells; otherwise false
// with the reason, as info gives it, in error.
bool load_map_file(const std::string &path, map_cells_t &cells, std::string &error);

// "0.58 (bytes e1 7a 14 3f)": the file's version and the bytes that hold it.
std::string version_text(const map_file_facts &facts);
// Whether the editor loads the file and, if not, why.
std::string verdict_text(const map_file_facts &facts);
