// tessarn-map info: whether the editor would load a map file, and why not.
#pragma once
#include <string>
#include <vector>

extern const char INFO_HELP[];
int run_info(const std::vector<std::string> &args);
