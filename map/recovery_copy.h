// What the level held when last saved or loaded, and the copy of the level
// an ending run leaves beside its file when the two differ. Plain C++.
#pragma once
#include <string>

#include "map/journal_record.h"
#include "map/level.h"

enum class recovery_result {
    nothing_to_keep,  // the level is as last saved or loaded; no file written
    kept,             // the level is in recovery_path()
    failed,           // the level differed, and the file could not be written
};

// The level as it is now counts as saved: after a save or a load, and at
// its opening for the level it starts with.
void mark_level_saved(const level &lv);
// What a restored run last saved counts as saved; lv is the level as it is now.
void mark_saved_as(const level &lv, const level_mark &saved);
// What counts as saved now, and the same set back, as a level set aside
// and opened again in one run has it; the journal is not told, as its own
// was set aside with it.
level_mark saved_level_mark();
void restore_saved_mark(const level_mark &saved);
bool level_unsaved(const level &lv);  // the level differs from what was last marked saved
// Writes the level to recovery_path() (map_path.h), with the map file's safe
// write, if it is unsaved; an older copy is left alone when it is not. A
// copy whose name leads to the level's file is refused. On failure, reason says why.
recovery_result keep_unsaved_level(const level &lv, std::string &reason);
bool recovery_copy_exists();  // a regular file lies at recovery_path()
