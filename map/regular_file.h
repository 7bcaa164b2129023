// Reading a file that comes from outside: a regular file only, opened so
// that a FIFO or a device put in its place never blocks, and read up to a
// cap that is counted while reading, not taken from a size the file
// claims. Plain C++.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// All bytes of path, at most limit. False, with the reason in problem
// ("is a FIFO, not a regular file", "cannot be opened: ..."), otherwise.
bool read_regular_file(const std::string &path, size_t limit, std::vector<uint8_t> &bytes, std::string &problem);

// The same, leaving the file open: its descriptor, or -1 with the reason.
// The caller closes it.
int read_regular_file_open(const std::string &path, size_t limit, std::vector<uint8_t> &bytes,
                           std::string &problem);
