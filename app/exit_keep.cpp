#include "app/exit_keep.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "io/printable_text.h"
#include "app/app_shell.h"
#include "map/edit_history.h"
#include "map/journal.h"
#include "map/map_path.h"
#include "map/open_level.h"
#include "map/recovery_copy.h"

// Longer than any pass takes to change the level; a pass still holding it
// then waits on the broken display, which only an end of the run ends.
constexpr auto LEVEL_WAIT = std::chrono::seconds(2);

static std::atomic<bool> kept{false};          // the work is kept already, by the orderly end
static std::recursive_timed_mutex level_held;  // held by the frame loop while a pass may change the level

void hold_level() { level_held.lock(); }

void release_level() { level_held.unlock(); }

// What the end kept, said once the journal and, if it failed, the copy were tried.
static void say_what_was_kept(bool step_closed, bool written, recovery_result copy, const std::string &why)
{
    const std::string journal = escaped(journal_path());
    if (written && step_closed)
        std::printf("The display went away; the changes are kept in %s\n", journal.c_str());
    else if (written)
        std::printf("The display went away; the changes up to the last finished step are kept in %s\n",
                    journal.c_str());
    else if (copy == recovery_result::nothing_to_keep)
        std::printf("The display went away; the map is as last saved\n");
    else if (copy == recovery_result::kept)
        std::printf("The display went away, and %s could not be written (%s); the map is kept in %s\n",
                    journal.c_str(), escaped(journal_health_now().reason).c_str(), escaped(recovery_path()).c_str());
    else
        std::printf("The display went away, and %s could not be written safely: %s\n", journal.c_str(),
                    escaped(journal_health_now().reason + (why.empty() ? "" : "; " + why)).c_str());
}

// Once the journal runs, an exit() that is no orderly end comes from the
// display's connection breaking. The step still open is closed, and every
// step handed over reaches the disk, or else the map goes to its copy;
// then the run ends at once, since the library's own exit handler can wait
// forever on a lock the thread that met the broken connection holds.
static void keep_at_unplanned_exit()
{
    if (kept.exchange(true) || !journal_running())
        return;
    const bool level_free = level_held.try_lock_for(LEVEL_WAIT);
    if (!journal_running()) {
        // The orderly end closed the level while this waited for it.
        if (level_free)
            level_held.unlock();
        return;
    }
    if (level_free)
        record_step(current_level());
    const bool written = sync_journal();
    std::string why;
    const recovery_result copy =
        !written && level_free ? keep_unsaved_level(current_level(), why) : recovery_result::failed;
    stop_journal();
    say_what_was_kept(level_free, written, copy, why);
    std::fflush(stdout);
    _exit(EXIT_DISPLAY_GONE);
}

void keep_work_at_exit() { std::atexit(keep_at_unplanned_exit); }

void work_kept() { kept = true; }
