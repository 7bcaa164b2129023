// A level's file, as every program of ours writes and reads it: the map
// file record (map_record.h) for a plain level, the level record
// (level_record.h) for any other; told apart by their bytes. Plain C++.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io/safe_write.h"
#include "map/level.h"
#include "map/map_record.h"

std::vector<uint8_t> encode_level_file(const level &lv);
// Writes the level's file to path with the safe write (extras as its
// own), made and packed in pieces as it goes, so that no copy of a large
// level is held; the same bytes as encode_level_file. On failure the old
// file is untouched and error says why.
bool write_level_file(const std::string &path, const level &lv, std::string &error,
                      const safe_write_extras &extras = safe_write_extras{});
// The level a file's bytes hold; lv is replaced only on ok. why, when
// given, says what is wrong otherwise.
map_read_result decode_level_file(const uint8_t *bytes, size_t size, level &lv, std::string *why = nullptr);
// Reads a level file (a regular file only, never blocking on a FIFO),
// unpacking a level record as it reads it; lv is replaced only on ok.
map_read_result read_level_file(const char *path, level &lv, std::string *why = nullptr);
