// Whether two paths name one file, links followed. Plain C++.
#pragma once
#include <string>

// The same inode where both exist; where neither exists yet, the same
// name in the same folder, so a write to either would create the other.
bool same_file(const std::string &a, const std::string &b);
