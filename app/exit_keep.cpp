#include "app/exit_keep.h"

#include <atomic>
#include <cstdlib>

#include "map/journal.h"

static std::atomic<bool> kept{false};  // the work is kept already, by the orderly end

// Every step handed to the journal reaches the disk before the process goes.
static void finish_journal()
{
    if (!kept.exchange(true))
        stop_journal();
}

void keep_work_at_exit() { std::atexit(finish_journal); }

void work_kept() { kept = true; }
