/*
 * Loads a named map in two steps: read_start_map() reads it into start_cells and tells the console
 * how that went, then put_start_map() copies it into map_cells. start_map_loaded links the two, so
 * a map that is missing or refused leaves map_cells as it was.
 */
#include "app/start_map.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "map/editor_state.h"
#include "map/map_path.h"
#include "map/map_record.h"

static uint16_t start_cells[MAP_CELLS];  // the named map's tile numbers, map_cells order
static bool start_map_loaded = false;    // start_cells hold a map that loaded

static const char *refusal(map_read_result result)
{
    switch (result) {
    case map_read_result::ok: break;
    case map_read_result::missing: return "it is not a regular file, or it cannot be read";
    case map_read_result::too_short: return "it is shorter than a map file";
    case map_read_result::bad_version: return "its version is not one this editor reads";
    }
    return "";
}

static bool path_missing(const char *path)
{
    struct stat info;
    // lstat does not follow links, so a dangling symlink counts as present and goes on to
    // read_map_file().
    return lstat(path, &info) != 0 && errno == ENOENT;
}

void read_start_map(bool map_named)
{
    if (!map_named)
        return;
    const char *path = map_path();
    if (path_missing(path)) {
        std::printf("%s does not exist yet; the first save makes it\n", path);
        return;
    }
    const map_read_result result = read_map_file(path, start_cells);
    // Set only on ok, so cells from a failed read are not copied later.
    start_map_loaded = result == map_read_result::ok;
    if (start_map_loaded)
        std::printf("Editing %s\n", path);
    else
        std::printf("%s could not be loaded: %s. The editor starts with an empty map and leaves the file as it is\n",
                    path, refusal(result));
}

void put_start_map()
{
    if (start_map_loaded)
        std::copy(start_cells, start_cells + MAP_CELLS, map_cells);
}
