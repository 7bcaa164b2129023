// Loading a datafile with the library's loader only after our own check
// of its structure passed, and from the bytes that were checked (a copy
// in memory; under a file size limit too low for one, the very file that
// was read).
#pragma once
#include <allegro.h>

#include <cstdint>
#include <string>
#include <vector>

// The datafile at path, or null with a one-line reason naming path.
DATAFILE *load_checked_datafile(const std::string &path, std::string &problem);

// The datafile in bytes, or null with the reason (not naming a file).
DATAFILE *load_checked_bytes(const std::vector<uint8_t> &bytes, std::string &problem);

// Bytes that passed scan_datafile, handed to the library's loader as the
// two above hand them; file_fd is the file they were read from, or -1.
DATAFILE *load_scanned_bytes(const uint8_t *bytes, size_t size, int file_fd, std::string &problem);
