// tessarn-map tiles: the tile datafile to and from tileset images.
#pragma once
#include <string>
#include <vector>

extern const char TILES_HELP[];
extern const char TILES_IMPORT_HELP[];
extern const char TILES_EXPORT_HELP[];
extern const char TILES_INFO_HELP[];

int run_tiles(const std::vector<std::string> &args);
int run_tiles_import(const std::vector<std::string> &args);
int run_tiles_export(const std::vector<std::string> &args);
int run_tiles_info(const std::vector<std::string> &args);
