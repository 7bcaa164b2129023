#include "map/open_level.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "io/same_file.h"
#include "map/edit_history.h"
#include "map/journal.h"
#include "map/journal_record.h"
#include "map/level_file.h"
#include "map/map_path.h"

namespace {

// A level this run closed, kept as it was left.
struct level_set_aside {
    std::string path;
    int slot = FIRST_RUN_SLOT;        // its slot of kept work
    level lv;                         // as it was left, when unsaved
    history_set_aside history;
    level_mark saved;                 // what counted as saved
    bool unsaved = false;             // its journal (set aside, locked) and copy hold its work
    bool journal_whole = false;       // everything of it reached its journal
    bool copy_of_run = false;         // this run wrote the copy in its slot
};

// Made on first use and never destroyed, like the open level.
std::vector<level_set_aside> &set_aside()
{
    static std::vector<level_set_aside> *levels = new std::vector<level_set_aside>;
    return *levels;
}

bool copy_of_run = false;  // this run wrote the open level's copy in its slot, when it was set aside

bool path_taken(const std::string &path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

std::vector<level_set_aside>::iterator find_set_aside(const std::string &path)
{
    std::vector<level_set_aside> &levels = set_aside();
    return std::find_if(levels.begin(), levels.end(),
                        [&](const level_set_aside &s) { return same_level_file(s.path, path); });
}

// The open level, starting from content as saved, with its slot taken.
level_opening open_with(level content, level_opening o)
{
    level &open_now = current_level();
    open_now = std::move(content);
    reset_history(open_now);
    mark_level_saved(open_now);
    copy_of_run = false;
    o.slots = take_run_slot();
    o.copy_in_first_slot = kept_copy_in(o.slots, FIRST_RUN_SLOT);
    return o;
}

// The work of a level set aside unsaved, taken up again as it was left.
level_opening resume(level_set_aside kept, level_opening o)
{
    set_run_slot(kept.slot);
    level &open_now = current_level();
    open_now = std::move(kept.lv);
    take_history_back(std::move(kept.history));
    restore_saved_mark(kept.saved);
    take_journal_back(journal_path(), open_now);
    copy_of_run = kept.copy_of_run;
    // The journal holds all of it again, and goes on from here; the copy would only be older.
    if (kept.journal_whole && copy_of_run) {
        unlink(recovery_path());
        copy_of_run = false;
    }
    o.resumed = true;
    o.exists = path_taken(o.path);
    o.read = map_read_result::ok;
    return o;
}

}  // namespace

// Made on first use, so that code run before main() finds it whole too.
level &current_level()
{
    static level open_now = plain_start_level();  // the level being edited
    return open_now;
}

level_opening open_level(const std::string &path, bool named)
{
    level_opening o;
    o.path = path;
    o.named = named;
    set_map_path(path);
    set_run_slot(FIRST_RUN_SLOT);
    o.exists = path_taken(path);
    level content = plain_start_level();
    if (named && o.exists) {
        level read;
        o.read = read_level_file(path.c_str(), read, &o.refusal);
        if (o.read == map_read_result::ok)
            content = std::move(read);
    }
    return open_with(std::move(content), o);
}

level_opening open_another_level(const std::string &path, level content)
{
    level_opening o;
    o.path = path;
    o.named = true;
    set_map_path(path);
    set_run_slot(FIRST_RUN_SLOT);
    const auto kept = find_set_aside(path);
    if (kept != set_aside().end() && kept->unsaved) {
        level_set_aside taken = std::move(*kept);
        set_aside().erase(kept);
        return resume(std::move(taken), o);
    }
    o.exists = path_taken(path);
    o.read = map_read_result::ok;
    return open_with(std::move(content), o);
}

// A level this run closed saved, whose file holds what it held then, gets its undo steps back.
static void take_back_saved_history()
{
    const auto kept = find_set_aside(map_path());
    if (kept == set_aside().end())
        return;
    if (kept->saved == mark_of(current_level()))
        take_history_back(std::move(kept->history));
    set_aside().erase(kept);
}

int settle_kept_work(level_opening &opening, bool bring_back)
{
    if (opening.resumed)
        return undo_steps();
    const bool restore = bring_back && !opening.slots.kept.empty();
    const int steps = settle_run_slot(opening.slots, restore, current_level());
    if (restore)
        return steps;
    take_back_saved_history();
    return undo_steps();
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
    level_set_aside closed;
    closed.path = map_path();
    closed.unsaved = level_unsaved(open_now);
    closed.copy_of_run = copy_of_run || c.kept == recovery_result::kept;
    if (closed.unsaved) {
        closed.journal_whole = set_journal_aside() && c.journalled;
    } else {
        remove_journal();
        if (closed.copy_of_run)
            unlink(recovery_path());  // this run's own copy of work saved since
        closed.copy_of_run = false;
    }
    closed.slot = run_slot();
    closed.saved = saved_level_mark();
    closed.history = set_history_aside();
    if (closed.unsaved)
        closed.lv = std::move(open_now);  // a saved one is read from its file again, its mark telling whether it changed
    open_now = plain_start_level();
    const auto before = find_set_aside(closed.path);
    if (before != set_aside().end())
        set_aside().erase(before);
    set_aside().push_back(std::move(closed));
    c.closed = true;
    return c;
}

bool same_level_file(const std::string &a, const std::string &b)
{
    return a == b || (path_taken(a) && path_taken(b) && same_file(a, b));
}

std::vector<run_level> levels_of_run()
{
    std::vector<run_level> levels;
    levels.push_back({map_path(), &current_level(), true, level_unsaved(current_level()), ""});
    for (const level_set_aside &s : set_aside())
        if (s.unsaved)
            levels.push_back({s.path, &s.lv, false, true, recovery_path_of(s.path, s.slot)});
    return levels;
}

bool level_of_run(const std::string &path)
{
    if (same_level_file(path, map_path()))
        return true;
    const auto kept = find_set_aside(path);
    return kept != set_aside().end() && kept->unsaved;
}
