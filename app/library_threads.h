// The library's background thread, which takes in the display's input,
// looks every millisecond whether 10 ms have passed since it last did, and
// takes it in only then. A thread inherits its maker's timer slack, so one
// made under a slack of most of those 10 ms wakes about once per 10 ms
// instead of ten times, and still takes the input in every 10 ms.
#pragma once

// Runs start(), which makes the library's threads, with the calling
// thread's timer slack widened so that they inherit it; the calling
// thread's own slack is then put back. Returns what start() returned.
int start_with_coarse_wakeups(int (*start)());
