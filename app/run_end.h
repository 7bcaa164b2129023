// How a run ends when it is asked to (Escape, the close button, a signal):
// the map's unsaved changes are kept first. When they cannot be, the
// ending is turned down once, with the reason on the readout line, and
// only a second ask within a few seconds ends the run without them.
#pragma once
#include <string>

#include "map/recovery_copy.h"

// Escape pressed, or a quit request, that was not turned down, between
// modes. Cheap and without effect on the map, so waits may ask it too.
bool end_asked();
// Asked when end_asked(): keeps the unsaved changes and says whether the
// run ends now. A signal's ask always ends it.
bool end_granted();

struct run_ending {
    recovery_result kept = recovery_result::nothing_to_keep;  // what the last keep did
    std::string reason;                                        // why it failed, when it did
    bool journalled = false;       // the journal holds every step
    bool without_changes = false;  // ended by a second ask although the changes were not kept
};
const run_ending &how_the_run_ends();
