// The levels the editor offers to open: those in the open level's folder
// (level_folder.h), with the levels of this run among them shown as this
// run has them, and those of this run that have no file yet. Plain C++.
#pragma once
#include <string>
#include <vector>

#include "map/level_folder.h"

struct level_choice {
    folder_level level;     // its name, path, size and picture
    bool open_now = false;  // the level open now
    bool unsaved = false;   // this run has changes to it not saved
};

struct level_choices {
    std::string folder;                // as the paths begin: "" for the current folder
    std::string where;                 // the folder as the user knows it: its absolute path, links resolved
    std::vector<level_choice> levels;  // sorted by name
    bool cut_short = false;            // the folder held more names than were looked at
};

level_choices levels_to_open();

constexpr char LEVEL_FILE_ENDING[] = ".map";  // given to a new level's name that has no '.' of its own

// The file a new level of that name is made as: in the open level's
// folder, with LEVEL_FILE_ENDING after a name without a '.'.
std::string new_level_path(const std::string &name);
// Why a new level cannot have that name, or "" when it can: no name, a
// path separator in it, a control character, "." or "..", one of the
// names the editor keeps beside a level, or a file or level of this run
// that has it already.
std::string new_level_name_refusal(const std::string &name);
// Why a new level cannot have that width or height (as typed), or "".
std::string new_level_size_refusal(const std::string &width, const std::string &height);
