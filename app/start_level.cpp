#include "app/start_level.h"

#include <cstdio>

#include "map/map_path.h"

static level_opening opening;  // what opening the start level found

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

static void report_named_file(const level_opening &o)
{
    const char *path = o.path.c_str();
    if (!o.exists)
        std::printf("%s does not exist yet; the first save makes it\n", path);
    else if (o.read == map_read_result::ok)
        std::printf("Editing %s\n", path);
    else
        std::printf("%s could not be loaded: %s. The editor starts with an empty map and leaves the file as it is\n",
                    path, refusal(o.read));
}

void open_start_level(const std::string &map_file)
{
    const bool named = !map_file.empty();
    opening = open_level(named ? map_file : MAP_FILE_NAME, named);
    if (opening.copy_in_first_slot)
        std::printf("%s holds changes not saved in an earlier run\n", recovery_path());
    if (named)
        report_named_file(opening);
}

level_opening &start_opening() { return opening; }
