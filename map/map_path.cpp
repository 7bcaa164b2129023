#include "map/map_path.h"

#include "map/map_record.h"

constexpr char RECOVERY_SUFFIX[] = ".unsaved";  // marks the copy of an unsaved map
constexpr char JOURNAL_SUFFIX[] = ".journal";   // marks the journal of a run's steps

static std::string map_file = MAP_FILE_NAME;       // the map's path, never empty
static int run_slot = FIRST_RUN_SLOT;              // this run's slot of kept work, 1 and up
static std::string recovery_file = recovery_path_of(run_slot);  // this run's copy
static std::string journal_file = journal_path_of(run_slot);    // this run's journal

static std::string slot_suffix(int slot) { return slot == FIRST_RUN_SLOT ? "" : "." + std::to_string(slot); }

std::string recovery_path_of(int slot) { return map_file + RECOVERY_SUFFIX + slot_suffix(slot); }

std::string journal_path_of(int slot) { return map_file + JOURNAL_SUFFIX + slot_suffix(slot); }

static void name_run_files()
{
    recovery_file = recovery_path_of(run_slot);
    journal_file = journal_path_of(run_slot);
}

void set_map_path(const std::string &path)
{
    map_file = path;
    name_run_files();
}

void set_run_slot(int slot)
{
    run_slot = slot;
    name_run_files();
}

const char *map_path() { return map_file.c_str(); }

const char *recovery_path() { return recovery_file.c_str(); }

const char *journal_path() { return journal_file.c_str(); }
