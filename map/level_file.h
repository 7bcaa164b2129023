// A level's file, as every program of ours writes and reads it: the map
// file record (map_record.h) for a plain level, the level record
// (level_record.h) for any other; told apart by their bytes. Plain C++.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "map/level.h"
#include "map/map_record.h"

std::vector<uint8_t> encode_level_file(const level &lv);
// The level a file's bytes hold; lv is replaced only on ok. why, when
// given, says what is wrong otherwise.
map_read_result decode_level_file(const uint8_t *bytes, size_t size, level &lv, std::string *why = nullptr);
// Reads a level file (a regular file only, never blocking on a FIFO); lv is replaced only on ok.
map_read_result read_level_file(const char *path, level &lv, std::string *why = nullptr);
