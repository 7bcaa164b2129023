// tessarn-map resize: a level's size changed, its cells and objects kept in place.
#pragma once
#include <string>
#include <vector>

extern const char RESIZE_HELP[];
int run_resize(const std::vector<std::string> &args);
