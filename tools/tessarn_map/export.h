// tessarn-map export and import: the map to and from CSV and Tiled JSON.
#pragma once
#include <string>
#include <vector>

extern const char EXPORT_HELP[];
extern const char IMPORT_HELP[];
int run_export(const std::vector<std::string> &args);
int run_import(const std::vector<std::string> &args);
