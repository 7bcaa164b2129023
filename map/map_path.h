// The path of the map being edited, set once at start-up, and the names
// of the files kept beside it. Plain C++.
#pragma once
#include <string>

// Makes path the map's path for save, load and the recovery copy; the
// map is MAP_FILE_NAME in the current folder until this is called.
void set_map_path(const std::string &path);
const char *map_path();
const char *recovery_path();  // the map's path with ".unsaved" added
