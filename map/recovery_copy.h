// What the map held when last saved or loaded, and the copy of the map an
// ending run leaves beside the map file when the two differ. Plain C++.
#pragma once

constexpr char RECOVERY_FILE_NAME[] = "vexa00.map.unsaved";  // the map file's name, marked

enum class recovery_result {
    nothing_to_keep,  // the map is as last saved or loaded; no file written
    kept,             // the map is in RECOVERY_FILE_NAME
    failed,           // the map differed, and the file could not be written
};

// The map as it is now counts as saved: after a save or a load, and at
// start-up for the start map.
void mark_map_saved();
bool map_unsaved();  // the map differs from what was last marked saved
// Writes the map to RECOVERY_FILE_NAME, with the map file's safe write,
// if it is unsaved; an older copy is left alone when it is not.
recovery_result keep_unsaved_map();
bool recovery_copy_exists();  // a RECOVERY_FILE_NAME file lies in the current folder
