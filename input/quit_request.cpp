#include "input/quit_request.h"

#include <atomic>

static_assert(std::atomic<bool>::is_always_lock_free, "set from signal handlers");

static std::atomic<bool> quit_flag{false};  // true once the run is to end; never cleared

void request_quit() { quit_flag.store(true, std::memory_order_relaxed); }

bool quit_requested() { return quit_flag.load(std::memory_order_relaxed); }
