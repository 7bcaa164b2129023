/*
 * Holds the map's path and this run's slot, and derives from them the names of the recovery copy
 * and the journal. Both setters rebuild the two stored names, so these follow any change of path
 * or slot.
 */
#include "map/map_path.h"

#include <cctype>

#include "map/map_backup.h"
#include "map/map_record.h"

constexpr char RECOVERY_SUFFIX[] = ".unsaved";  // marks the copy of an unsaved map
constexpr char JOURNAL_SUFFIX[] = ".journal";   // marks the journal of a run's steps

static std::string map_file = MAP_FILE_NAME;       // the map's path, never empty
static int slot_now = FIRST_RUN_SLOT;              // this run's slot of kept work, 1 and up
// Must stay below map_file and slot_now: statics in a file are initialised in order, and this
// reads both.
static std::string recovery_file = recovery_path_of(slot_now);  // this run's copy
static std::string journal_file = journal_path_of(slot_now);    // this run's journal

// Slot 1 adds nothing and slot 3 adds ".3", giving "a.unsaved" and "a.unsaved.3" for a map named
// "a".
static std::string slot_suffix(int slot) { return slot == FIRST_RUN_SLOT ? "" : "." + std::to_string(slot); }

std::string recovery_path_of(const std::string &level_path, int slot)
{
    return level_path + RECOVERY_SUFFIX + slot_suffix(slot);
}

std::string recovery_path_of(int slot) { return recovery_path_of(map_file, slot); }

std::string journal_path_of(int slot) { return map_file + JOURNAL_SUFFIX + slot_suffix(slot); }

static void name_run_files()
{
    recovery_file = recovery_path_of(slot_now);
    journal_file = journal_path_of(slot_now);
}

void set_map_path(const std::string &path)
{
    map_file = path;
    name_run_files();
}

void set_run_slot(int slot)
{
    slot_now = slot;
    name_run_files();
}

int run_slot() { return slot_now; }

// The pointer is into the stored string, so it holds only until the next set_map_path.
const char *map_path() { return map_file.c_str(); }

const char *recovery_path() { return recovery_file.c_str(); }

const char *journal_path() { return journal_file.c_str(); }

static bool all_digits(const std::string &s, size_t from, size_t to)
{
    // An empty range is refused, so a name ending in a bare dot has no slot number.
    if (from >= to)
        return false;
    for (size_t i = from; i < to; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

static bool ends_with(const std::string &s, const std::string &end)
{
    // The name must be longer than the suffix, so ".journal" alone does not count.
    return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// NAME + suffix, or NAME + suffix + "." + a slot's number.
static bool slot_name(const std::string &name, const std::string &suffix)
{
    if (ends_with(name, suffix))
        return true;
    // "a.journal.12" splits at its last dot: "12" is all digits and "a.journal" ends with the
    // suffix.
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && all_digits(name, dot + 1, name.size()) &&
           ends_with(name.substr(0, dot), suffix);
}

bool kept_beside_a_level(const std::string &name)
{
    return slot_name(name, RECOVERY_SUFFIX) || slot_name(name, JOURNAL_SUFFIX) || backup_name(name);
}
