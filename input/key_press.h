// A key or chord that acts once per press however long it is held: it
// counts in the pass that first finds it down, and not again until a pass
// has found it up.
#pragma once

struct press_edge {
    bool was_down = false;  // the key was down at the last pass that looked
};

bool pressed_now(bool down, press_edge &edge);
