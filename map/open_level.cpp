#include "map/open_level.h"

#include <sys/stat.h>

#include <cerrno>

#include "map/edit_history.h"
#include "map/journal.h"
#include "map/level_file.h"
#include "map/map_path.h"

// Made on first use, so that code run before main() finds it whole too.
level &current_level()
{
    static level open_now = plain_start_level();  // the level being edited
    return open_now;
}

static bool path_taken(const std::string &path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

level_opening open_level(const std::string &path, bool named)
{
    level_opening o;
    o.path = path;
    o.named = named;
    set_map_path(path);
    set_run_slot(FIRST_RUN_SLOT);
    level &open_now = current_level();
    open_now = plain_start_level();
    o.exists = path_taken(path);
    if (named && o.exists) {
        level read;
        o.read = read_level_file(path.c_str(), read, &o.refusal);
        if (o.read == map_read_result::ok)
            open_now = std::move(read);
    }
    reset_history(open_now);
    mark_level_saved(open_now);
    o.slots = take_run_slot();
    o.copy_in_first_slot = kept_copy_in(o.slots, FIRST_RUN_SLOT);
    return o;
}

int settle_kept_work(level_opening &opening, bool bring_back)
{
    return settle_run_slot(opening.slots, bring_back && !opening.slots.kept.empty(), current_level());
}

level_closing close_level(bool even_if_not_kept)
{
    level &open_now = current_level();
    level_closing c;
    c.kept = keep_unsaved_level(open_now, c.reason);
    if (c.kept == recovery_result::failed && !even_if_not_kept)
        return c;
    record_step(open_now);  // a stroke or fill still held is a step of its own, journalled with the rest
    c.journalled = sync_journal();
    if (level_unsaved(open_now))
        stop_journal();
    else
        remove_journal();
    c.closed = true;
    return c;
}
