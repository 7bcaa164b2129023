#include "map/map_path.h"

#include "map/map_record.h"

constexpr char RECOVERY_SUFFIX[] = ".unsaved";  // marks the copy of an unsaved map

static std::string map_file = MAP_FILE_NAME;                      // the map's path, never empty
static std::string recovery_file = map_file + RECOVERY_SUFFIX;    // map_file with the suffix

void set_map_path(const std::string &path)
{
    map_file = path;
    recovery_file = path + RECOVERY_SUFFIX;
}

const char *map_path() { return map_file.c_str(); }

const char *recovery_path() { return recovery_file.c_str(); }
