#include "app/retrace_sleep.h"

#include <allegro.h>
#ifdef ALLEGRO_WITH_XWINDOWS
#include <xalleg.h>
#endif

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "input/press_latch.h"

using retrace_clock = std::chrono::steady_clock;

// The library simulates the retrace 70 times a second. Its timer thread
// counts the retraces only when it wakes for a timer, so a sleeper that
// waited for the count itself would see it move late and in steps of two;
// the passes sleep by the clock instead.
constexpr int RETRACES_PER_SECOND = 70;
constexpr auto RETRACE_PERIOD = std::chrono::nanoseconds(1000000000 / RETRACES_PER_SECOND);

static std::mutex wait_mutex;                 // guards the wait against the key wake-up
static std::condition_variable key_changed;   // notified from the library's keyboard thread
static bool (*wait_ends)() = nullptr;         // ends a wait before the retrace; null: none does
static retrace_clock::time_point last_retrace;  // when the last retrace waited for was due or seen

// The library's keyboard thread calls this for every key pressed or released.
static void key_wake(int)
{
    std::lock_guard<std::mutex> hold(wait_mutex);
    key_changed.notify_all();
}
END_OF_FUNCTION(key_wake)

void end_waits_when(bool (*run_ends)())
{
    wait_ends = run_ends;
    LOCK_FUNCTION(key_wake);
    tell_key_events_to(key_wake);
}

void note_retrace() { last_retrace = retrace_clock::now(); }

// The first retrace after now in the rhythm of the last one, as vsync() waits for the next.
static retrace_clock::time_point next_retrace(retrace_clock::time_point now)
{
    retrace_clock::time_point next = last_retrace + RETRACE_PERIOD;
    if (next <= now)
        next += (now - next) / RETRACE_PERIOD * RETRACE_PERIOD + RETRACE_PERIOD;
    return next;
}

// vsync() syncs with the X server before it waits, which also takes in the
// server's events; without that, a pointer motion can wait for the next
// presented frame. The library's own input step does the same sync.
static void take_in_events()
{
#ifdef ALLEGRO_WITH_XWINDOWS
    if (system_driver && system_driver->id == SYSTEM_XWINDOWS)
        _xwin_handle_input();
#endif
}

void sleep_until_retrace()
{
    take_in_events();
    const retrace_clock::time_point due = next_retrace(retrace_clock::now());
    std::unique_lock<std::mutex> hold(wait_mutex);
    key_changed.wait_until(hold, due, [] { return wait_ends && wait_ends(); });
    last_retrace = due;
}
