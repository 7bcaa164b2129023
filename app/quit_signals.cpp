#include "app/quit_signals.h"

#include <signal.h>

#include <cstdio>

#include "input/quit_request.h"

constexpr int QUIT_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT};

static volatile sig_atomic_t quit_signal = 0;  // the signal that ended the run, 0 if none did

// Async-signal-safe: two lock-free stores; the frame loop does the rest.
extern "C" void on_quit_signal(int number)
{
    quit_signal = number;
    request_quit();
}

void catch_quit_signals()
{
    struct sigaction action = {};
    action.sa_handler = on_quit_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : QUIT_SIGNALS)
        sigaction(number, &action, nullptr);
}

bool quit_signalled() { return quit_signal != 0; }

void end_as_signalled()
{
    const int number = quit_signal;
    if (number == 0)
        return;
    std::fflush(stdout);
    signal(number, SIG_DFL);
    raise(number);
}
