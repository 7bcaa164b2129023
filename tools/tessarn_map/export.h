// tessarn-map export: the map as CSV or a Tiled map for other tools.
#pragma once
#include <string>
#include <vector>

extern const char EXPORT_HELP[];
int run_export(const std::vector<std::string> &args);
