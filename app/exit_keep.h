// The run's work kept when the process ends in a way the frame loop never
// sees: the library's X driver ends it with exit() when the display goes.
#pragma once

// Registered once the library is up, so that it runs before the library's own exit handler.
void keep_work_at_exit();
// The orderly end has kept the work itself; the handler then does nothing.
void work_kept();

// Held by the frame loop while a pass may change the level, so that the
// handler, on another thread, closes the step still open (a stroke, a held
// fill) only between two changes. Taken again by the thread holding it.
void hold_level();
void release_level();
