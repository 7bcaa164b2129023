// Saving and loading the editor's map file at map_path() (map_path.h),
// and the words the user is told of each outcome. Plain C++.
#pragma once

constexpr char MAP_SAVED[] = "MAP SAVED";
constexpr char SAVE_FAILED[] = "SAVE FAILED";
constexpr char MAP_LOADED[] = "MAP LOADED";
constexpr char NO_MAP_FILE[] = "NO MAP FILE";
constexpr char BAD_MAP_FILE[] = "BAD MAP FILE";

struct map_file_outcome {
    bool done;           // the file was written, or map_cells replaced
    const char *notice;  // one of the texts above
};

// Writes map_cells to the map file; on failure the old file is kept.
// Once written, the map counts as saved (recovery_copy.h).
map_file_outcome save_map_cells();
// Replaces map_cells from the map file; on failure map_cells stay as they
// are. A map replaced counts as saved.
map_file_outcome load_map_cells();
