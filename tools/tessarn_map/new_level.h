// tessarn-map new: a level of any size made from nothing.
#pragma once
#include <string>
#include <vector>

extern const char NEW_HELP[];
int run_new(const std::vector<std::string> &args);
