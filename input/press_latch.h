// Every press reaches a pass, however short. The library's keyboard and
// mouse callbacks latch each press as it happens; once a pass, before any
// input is handled, the pass takes its view of the keys and buttons from
// the latch: a key or button is down if it is held, or if a press of it
// came since the last pass, even one already let go. A pass takes one
// press of a key (or of the mouse) at a time; when a press waits for a key
// the last pass saw down, this pass sees it up, so every press is a press
// of its own to the commands that act once per press. A modifier key is
// never seen up so: it counts only as held with another key. In the pass
// that takes a mouse press the pointer is where it was at the press; in
// any other, where it was as the pass began, read with the buttons, so the
// pointer and the buttons a pass sees were so together. Buttons let go
// since a pass saw them held are seen held for one pass more, where they
// were let go, so a stroke or a drag ends where the hand ended it. While
// a button is held in a mode of its own (input_mode.h) the keys are seen
// only as held or not, and their presses wait for the pass after it.
//
// Until install_press_latch is called (the unit tests, which set the
// library's key[] and mouse state themselves) the view is the library's
// live state, read at each call.
#pragma once

// Hooks the library's low-level keyboard callback and its mouse callback;
// after install_keyboard and install_mouse. What is held at the call counts
// as held, not as a press.
void install_press_latch();
void remove_press_latch();  // the callbacks unhooked, the view the live state again
// The latch owns the library's low-level keyboard callback; whatever else
// must hear of each key pressed or released (a sleeping pass that wakes
// for it) is told from there, on the library's thread. Null for none.
void tell_key_events_to(void (*listener)(int scancode));

// What the callbacks do, on the library's thread: a scancode (bit 7 set for
// a release) and the mouse callback's flags, with the library's mouse_x,
// mouse_y and mouse_b as that event left them.
void latch_key_event(int scancode);
void latch_mouse_event(int flags);

void take_latched_presses();    // once a pass, first thing
void forget_latched_presses();  // drops the presses made before the first pass (the start-up prompt's)

bool key_down(int k);  // k a KEY_ constant: held, or its latched press taken by this pass
int pass_mouse_x();    // the library's pointer in screen pixels, or that of the press this pass took
int pass_mouse_y();
int pass_mouse_b();    // the library's button bits (1 left, 2 right, 4 middle), or the taken press's
