#include "input/quit_request.h"

#include <atomic>

static_assert(std::atomic<unsigned>::is_always_lock_free, "set from signal handlers");

static std::atomic<unsigned> quit_count{0};     // requests to end the run so far, 0 up; never lowered
static std::atomic<unsigned> turned_down{0};    // how many of them were turned down, at most quit_count

void request_quit() { quit_count.fetch_add(1, std::memory_order_relaxed); }

bool quit_requested() { return quit_count.load(std::memory_order_relaxed) != turned_down.load(std::memory_order_relaxed); }

void turn_down_quit_requests() { turned_down.store(quit_count.load(std::memory_order_relaxed), std::memory_order_relaxed); }
