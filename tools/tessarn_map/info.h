// tessarn-map info: whether the editor would load a map file, and why not.
#pragma once
#include <string>
#include <vector>

extern const char INFO_HELP[];
int run_info(const std::vector<std::string> &args);

#include "tools/tessarn_map/tool_args.h"

// Reads a map file the editor would load into cells; otherwise false
// with the reason, as info gives it, in error.
bool load_map_file(const std::string &path, map_cells_t &cells, std::string &error);
