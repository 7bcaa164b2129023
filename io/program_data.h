// Where the program's own data lies, found from the running program's
// place (/proc/self/exe), never from the current folder: the install's
// PREFIX/share/tessarn beside PREFIX/bin, and the build tree's data/ beside
// the binary. Plain C++.
#pragma once
#include <string>
#include <vector>

// The two folders, the install's first; empty when the program's place
// cannot be read. Neither need exist.
std::vector<std::string> program_data_folders();
