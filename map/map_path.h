// The path of the level being edited, set at each opening of a level,
// and the names of the files kept beside it. Plain C++.
#pragma once
#include <string>

// Makes path the map's path for save, load and the recovery copy; the
// map is MAP_FILE_NAME in the current folder until this is called.
void set_map_path(const std::string &path);
const char *map_path();
// The kept work of one run lies in its slot: slot 1 is the map's path with
// ".unsaved" (the copy an ending run leaves) and ".journal"; slot n > 1 adds
// ".n" to each, for a second editor on the same map or beside the kept work
// of earlier runs.
constexpr int FIRST_RUN_SLOT = 1;
std::string recovery_path_of(int slot);
std::string recovery_path_of(const std::string &level_path, int slot);  // the same beside another level
std::string journal_path_of(int slot);
// This run's slot, FIRST_RUN_SLOT until set; names the two paths below.
void set_run_slot(int slot);
int run_slot();
const char *recovery_path();  // this run's copy: the map's path with ".unsaved" (and the slot)
const char *journal_path();   // this run's journal: the map's path with ".journal" (and the slot)
// Whether name is one the editor gives a file it keeps beside a level:
// a copy or a journal (NAME.unsaved, NAME.journal, each also with a
// slot's ".N") or a backup (NAME.~N~).
bool kept_beside_a_level(const std::string &name);
