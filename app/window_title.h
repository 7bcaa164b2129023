// The window's title names the level open: "NAME - TESSARN-16BIT", with
// "*" after NAME while the level has changes not saved. Set when the
// screen opens and again in any pass that finds the name or the mark changed.
#pragma once
#include <string>

// The title for a level's path, and whether it has unsaved changes.
std::string level_title(const std::string &path, bool unsaved);
void show_level_in_title();
