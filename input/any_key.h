// Any key, for the screens that any key closes or answers: a key counts as
// pressed in the pass that first finds it down, so that what was held when
// the screen opened (the key that opened it) counts only once it was let
// go and pressed again; and whether every key and button is up, for a
// screen that closed to wait until its last press is over. The modifiers
// (Shift, Ctrl, Alt, the lock keys) are no key of their own here, as they
// are none on the map: Shift+R is R, and a lock key's state never holds a
// screen open.
#pragma once
#include <allegro.h>

struct any_key_edges {
    bool was_down[KEY_MODIFIERS] = {};  // each key as the pass before found it
};

// What is down now counts as no press.
void note_all_keys(any_key_edges &edges);
// The first key the pass finds newly down, or 0 for none; every key's edge is read.
int fresh_key(any_key_edges &edges);
bool all_keys_and_buttons_up();
