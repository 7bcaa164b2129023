// tessarn-map import: a map from another tool's file back to a map file.
#pragma once
#include <string>
#include <vector>

extern const char IMPORT_HELP[];
int run_import(const std::vector<std::string> &args);
