// Text as the user types it, in order, with the keyboard's own layout and
// repeats: the library's key buffer, which keeps every key typed between
// two passes. Read only by the new level's form; what the buffer held
// before the form opened is no typing of its own.
#pragma once

struct typed_key {
    int scancode;   // a KEY_ constant
    int character;  // the character it types (Unicode), 0 for none
};

void forget_typed_keys();
// The next key typed since the last call; false when none waits.
bool next_typed_key(typed_key &k);
