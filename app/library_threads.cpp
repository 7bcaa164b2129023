#include "app/library_threads.h"

#include <sys/prctl.h>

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
