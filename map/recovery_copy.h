// What the map held when last saved or loaded, and the copy of the map an
// ending run leaves beside the map file when the two differ. Plain C++.
#pragma once
#include <cstdint>
#include <string>

enum class recovery_result {
    nothing_to_keep,  // the map is as last saved or loaded; no file written
    kept,             // the map is in recovery_path()
    failed,           // the map differed, and the file could not be written
};

// The map as it is now counts as saved: after a save or a load, and at
// start-up for the start map.
void mark_map_saved();
// These cells count as what was last saved: a restored run's saved map.
void mark_cells_saved(const uint16_t *cells);
bool map_unsaved();  // the map differs from what was last marked saved
// Writes the map to recovery_path() (map_path.h), with the map file's safe write,
// if it is unsaved; an older copy is left alone when it is not. A copy
// whose name leads to the map file is refused. On failure, reason says why.
recovery_result keep_unsaved_map(std::string &reason);
bool recovery_copy_exists();  // a regular file lies at recovery_path()
