// Saving and loading the level at map_path() (map_path.h), and the words
// the user is told of each outcome. Plain C++.
#pragma once
#include "map/level.h"

constexpr char MAP_SAVED[] = "MAP SAVED";
constexpr char SAVE_FAILED[] = "SAVE FAILED";
constexpr char MAP_LOADED[] = "MAP LOADED";
constexpr char NO_MAP_FILE[] = "NO MAP FILE";
constexpr char BAD_MAP_FILE[] = "BAD MAP FILE";

struct map_file_outcome {
    bool done;           // the file was written, or the level replaced
    const char *notice;  // one of the texts above
};

// Writes the level to its file; on failure the old file is kept. Once
// written, the level counts as saved (recovery_copy.h).
map_file_outcome save_level(const level &lv);
// Replaces the level with its file's, as one step of the history (of the
// cells alone when the file's level has the same size, layers and all
// else; layer_edit.h); on failure the level stays as it is. A level
// replaced counts as saved.
map_file_outcome load_level(level &lv);
