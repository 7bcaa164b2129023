// The save of the editor's map, which keeps the map it replaces as the
// newest of a few backups beside it. Plain C++.
#pragma once
#include <string>

#include "map/level.h"

constexpr int MAP_BACKUPS = 5;  // backups kept of one map file: name.~1~ (newest) to name.~5~

// The backup n (1 newest .. MAP_BACKUPS) of the map file at path.
std::string backup_path(const std::string &path, int n);
// Whether a file name is a backup's, NAME.~N~ for any number N.
bool backup_name(const std::string &name);
// Writes the level's file to path with the safe write. Just before the
// rename, if the file there holds anything else, the backups move one name older (the
// oldest goes) and that file becomes backup 1, by a hard link or, where the
// file system has none, a safe write of its bytes. A failure anywhere keeps
// the old file and says what failed.
bool write_level_with_backup(const char *path, const level &lv, std::string &error);
