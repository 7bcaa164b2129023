/*
 * Opens the run's first level and keeps the outcome in one static, which start_opening() hands out
 * by reference, so what a caller changes there stays changed. Until open_start_level() has run, it
 * is a default-constructed level_opening.
 */
#include "app/start_level.h"

#include <cstdio>

#include "io/printable_text.h"
#include "map/map_path.h"

static level_opening opening;  // what opening the start level found

static void report_named_file(const level_opening &o)
{
    // Kept in a named string because path points into it until the last printf.
    const std::string shown_path = escaped(o.path);
    const char *path = shown_path.c_str();
    if (!o.exists)
        std::printf("%s does not exist yet; the first save makes it\n", path);
    else if (o.read == map_read_result::ok)
        std::printf("Editing %s\n", path);
    else
        std::printf("%s could not be loaded: %s. The editor starts with an empty map and leaves the file as it is\n",
                    path, o.refusal.c_str());
}

void open_start_level(const std::string &map_file)
{
    const bool named = !map_file.empty();
    opening = open_level(named ? map_file : MAP_FILE_NAME, named);
    if (opening.copy_in_first_slot)
        std::printf("%s holds changes not saved in an earlier run\n", escaped(recovery_path()).c_str());
    if (named)
        report_named_file(opening);
}

level_opening &start_opening() { return opening; }
