#include "app/retrace_sleep.h"

#include <allegro.h>

#include <condition_variable>
#include <mutex>

static std::mutex retrace_mutex;               // guards the wait on retrace_count against the wake-up
static std::condition_variable retrace_passed; // notified from the library's timer at each retrace
static bool wake_installed = false;            // true once the timer calls retrace_wake
static bool (*wait_ends)() = nullptr;          // ends a wait before the retrace; null: none does

// The library's timer thread calls this after each increase of retrace_count.
static void retrace_wake()
{
    std::lock_guard<std::mutex> hold(retrace_mutex);
    retrace_passed.notify_all();
}
END_OF_FUNCTION(retrace_wake)

// The library's keyboard thread calls this for every key pressed or released.
static void key_wake(int)
{
    std::lock_guard<std::mutex> hold(retrace_mutex);
    retrace_passed.notify_all();
}
END_OF_FUNCTION(key_wake)

void end_waits_when(bool (*run_ends)())
{
    wait_ends = run_ends;
    LOCK_FUNCTION(key_wake);
    keyboard_lowlevel_callback = key_wake;
}

void install_retrace_wake()
{
    LOCK_FUNCTION(retrace_wake);
    retrace_proc = retrace_wake;
    wake_installed = true;
}

void sleep_until_retrace()
{
    if (!wake_installed) {
        vsync();
        return;
    }
    std::unique_lock<std::mutex> hold(retrace_mutex);
    const int start = retrace_count;
    retrace_passed.wait(hold, [start] { return retrace_count != start || (wait_ends && wait_ends()); });
}
