#include "input/input_mode.h"

#include <vector>

static const input_mode *holding = nullptr;            // the mode holding the passes, null when none
static std::vector<void (*)()> interrupted;            // rests of handlers, the next to run first
static std::size_t next_slot = 0;                      // where the handler now running files its rest

void begin_mode(const input_mode &mode)
{
    if (mode.step())
        holding = &mode;
}

bool mode_holds() { return holding != nullptr; }

bool keys_wait_for_mode() { return holding && holding->keys_wait; }

// A handler's rest runs after those of the handlers it called, which file
// theirs first, and before the rests already waiting, which belong to its callers.
void resume_after_mode(void (*rest_of_handler)())
{
    if (interrupted.empty())
        next_slot = 0;
    interrupted.insert(interrupted.begin() + next_slot++, rest_of_handler);
}

void run_mode_pass()
{
    if (holding->step())
        return;
    holding = nullptr;
    while (!holding && !interrupted.empty()) {
        void (*rest_of_handler)() = interrupted.front();
        interrupted.erase(interrupted.begin());
        next_slot = 0;
        rest_of_handler();
    }
}

mode_frame pass_frame() { return holding ? holding->frame : mode_frame::unchanged; }
