// The levels in one folder, found by their content, as the editor offers
// them to open: every file there that loads as a level, sorted by name,
// without the files the editor keeps beside a level (its copies, journals
// and backups) and without hidden files; and a level's small picture.
// Plain C++.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "map/level.h"

constexpr int LEVEL_PICTURE_PX = 48;         // a level's picture: its larger side scaled to this many samples
constexpr uint32_t PICTURE_NOTHING = 0xffffffffu;  // a sample with no tile: an empty cell, or past the level
constexpr int FOLDER_FILES_LOOKED_AT = 4096; // names of one folder read at the most; the rest are left out

// A level's picture: each sample the tile of the topmost visible layer
// that is not empty at its cell, as the radar shows it, the level's larger
// side scaled evenly to LEVEL_PICTURE_PX (up or down).
struct level_picture {
    int w = 0, h = 0;                 // samples across and down, each 1..LEVEL_PICTURE_PX
    std::vector<uint32_t> tiles;      // w x h, row by row: a tile number or PICTURE_NOTHING
};
level_picture picture_of(const level &lv);

struct folder_level {
    std::string name;     // the file's name in the folder
    std::string path;     // the folder's part of the open level's path, then name
    int width = 0, height = 0, layers = 0;
    level_picture picture;
};

struct folder_levels {
    std::vector<folder_level> levels;  // sorted by name
    bool cut_short = false;            // the folder held more names than were looked at
};

// The folder part of a level's path, its last '/' included: "" for a bare
// name (the current folder), so that folder_of(p) + name forms paths as p is formed.
std::string folder_of(const std::string &path);
// The name part, after the last '/'.
std::string name_in_folder(const std::string &path);
// Every file in the folder (folder_of form: "" for the current one) that
// loads as a level, with its size and picture.
folder_levels levels_in_folder(const std::string &folder);
// The order the list is sorted in: by name regardless of case, then as the bytes are.
bool listed_before(const std::string &a, const std::string &b);
