// Where the tileset a tile datafile was cut from is, and whether it is
// still the one the tiles came from: paths between the datafile, the
// tileset and a map, as given (folders are not resolved through links,
// as Tiled resolves them too), and the files' hashes.
#pragma once
#include <string>

#include "datafile/tileset_record.h"

// The path to target from the folder that the file from lies in.
std::string path_from_folder_of(const std::string &from, const std::string &target);
// The path that name, given relative to file's folder (unless absolute), has from here.
std::string beside(const std::string &file, const std::string &name);

// zlib's crc32 of the whole file at path and its size; false with the reason.
bool hash_file(const std::string &path, file_hash &hash, std::string &error);

struct tileset_source {
    bool unchanged = false;  // in place and as it was cut: a map may name it
    std::string why_not;     // what is wrong with it, when not unchanged
    std::string path;        // the .png or .tsx, as seen from here
};

// The tileset the record names, looked at beside the datafile at datafile.
tileset_source find_tileset_source(const std::string &datafile, const tileset_record &record);
