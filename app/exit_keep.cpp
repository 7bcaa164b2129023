#include "app/exit_keep.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "io/printable_text.h"
#include "app/app_shell.h"
#include "map/journal.h"
#include "map/map_path.h"

static std::atomic<bool> kept{false};  // the work is kept already, by the orderly end

// Once the journal runs, an exit() that is no orderly end comes from the
// display's connection breaking. Every step handed over reaches the disk;
// then the run ends at once, since the library's own exit handler can wait
// forever on a lock the thread that met the broken connection holds.
static void keep_at_unplanned_exit()
{
    if (kept.exchange(true) || !journal_running())
        return;
    const bool written = sync_journal();
    stop_journal();
    if (written)
        std::printf("The display went away; the changes are kept in %s\n", escaped(journal_path()).c_str());
    else
        std::printf("The display went away, and %s could not be written safely\n", escaped(journal_path()).c_str());
    std::fflush(stdout);
    _exit(EXIT_DISPLAY_GONE);
}

void keep_work_at_exit() { std::atexit(keep_at_unplanned_exit); }

void work_kept() { kept = true; }
