#include "app/display_input.h"

#include <sys/prctl.h>

#include <allegro.h>
#ifdef ALLEGRO_WITH_XWINDOWS
#include <xalleg.h>
#endif

// The background thread's rest between its looks at the clock is 1 ms and
// it takes the input in once 10 ms have passed; with 9 ms of slack its rest
// ends at about those 10 ms, so each wake-up finds the input due.
constexpr unsigned long COARSE_SLACK_NS = 9000000;  // ns

int start_with_coarse_wakeups(int (*start)())
{
    const int own_slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    prctl(PR_SET_TIMERSLACK, COARSE_SLACK_NS, 0, 0, 0);
    const int result = start();
    if (own_slack > 0)
        prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(own_slack), 0, 0, 0);
    return result;
}

#ifdef ALLEGRO_WITH_XWINDOWS
static bool on_x_display() { return system_driver && system_driver->id == SYSTEM_XWINDOWS && _xwin.display; }

// Whether the server has sent events not yet handled, read already or
// waiting on the connection: the look neither writes to the server nor
// waits for it. With the library's X lock held.
static bool events_waiting() { return XEventsQueued(_xwin.display, QueuedAfterReading) > 0; }

// The library calls its input step with its X lock held. The step's sync
// also sends what the program has drawn, which a flush does without the
// round trip; a warped pointer counts its steps in the library's step.
static void light_input_step()
{
    if (!_xwin.display)
        return;
    if (_xwin.mouse_warped || events_waiting())
        _xwin_private_handle_input();
    else
        XFlush(_xwin.display);
}
#endif

int start_library_lightly()
{
    const int result = start_with_coarse_wakeups([] { return allegro_init(); });
#ifdef ALLEGRO_WITH_XWINDOWS
    // Another driver's own step, as the DGA one installs, is left as it is.
    if (result == 0 && system_driver && system_driver->id == SYSTEM_XWINDOWS && !_xwin_input_handler)
        _xwin_input_handler = light_input_step;
#endif
    return result;
}

void take_in_display_events()
{
#ifdef ALLEGRO_WITH_XWINDOWS
    if (!on_x_display())
        return;
    XLOCK();
    const bool waiting = events_waiting();
    XUNLOCK();
    if (waiting)
        _xwin_handle_input();
#endif
}
