// Which file each of the editor's datafiles is read from. A level's tiles
// travel with it: for a level named on the command line, the tile.dat in
// the level's folder, else the current folder's, else the program's own;
// with no level named, the current folder's only. The editor's own art is
// the current folder's tesar.dat when one is there, else the program's own.
// Whatever lies under such a name counts as there (a folder, a FIFO, a
// broken file), so that it is refused with its reason, never passed over
// for another. Plain C++.
#pragma once
#include <string>
#include <vector>

constexpr char TILES_FILE[] = "tile.dat";
constexpr char EDITOR_ART_FILE[] = "tesar.dat";

struct datafile_place {
    std::string path;     // the file to read, as the console names it; empty when there is none
    std::string missing;  // when there is none: where it was looked for, in a sentence
};

// level: the level named on the command line, empty when none was;
// program_folders: where the program's own data may lie (program_data_folders()).
datafile_place tiles_place(const std::string &level, const std::vector<std::string> &program_folders);
datafile_place editor_art_place(const std::vector<std::string> &program_folders);
