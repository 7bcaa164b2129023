#include "map/recovery_copy.h"

#include <sys/stat.h>

#include "io/safe_write.h"
#include "io/same_file.h"
#include "map/journal.h"
#include "map/map_path.h"
#include "map/level_file.h"
#include "map/map_record.h"

static level_mark saved_mark;  // the level's shape and content as last saved or loaded

void mark_saved_as(const level &lv, const level_mark &saved)
{
    saved_mark = saved;
    journal_saved(lv, saved_mark);
}

void mark_level_saved(const level &lv) { mark_saved_as(lv, mark_of(lv)); }

level_mark saved_level_mark() { return saved_mark; }

void restore_saved_mark(const level_mark &saved) { saved_mark = saved; }

bool level_unsaved(const level &lv) { return mark_of(lv) != saved_mark; }

// A copy whose name leads to the map file itself would replace the map
// the user last saved, which an ending run never writes.
static bool not_the_map(const std::string &target, std::string &why)
{
    if (!same_file(target, map_path()))
        return true;
    why = std::string("cannot keep the changes in ") + recovery_path() + ", which leads to " + map_path() +
          ": it is the map file itself";
    return false;
}

recovery_result keep_unsaved_level(const level &lv, std::string &reason)
{
    if (!level_unsaved(lv))
        return recovery_result::nothing_to_keep;
    safe_write_extras extras;
    extras.before_rename = not_the_map;
    return write_level_file(recovery_path(), lv, reason, extras) ? recovery_result::kept : recovery_result::failed;
}

bool recovery_copy_exists()
{
    struct stat info;
    return stat(recovery_path(), &info) == 0 && S_ISREG(info.st_mode);
}
