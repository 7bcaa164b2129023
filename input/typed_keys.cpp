/*
 * Takes one key per call from the library's buffer, leaving k untouched when none waits.
 */
#include "input/typed_keys.h"

#include <allegro.h>

void forget_typed_keys() { clear_keybuf(); }

bool next_typed_key(typed_key &k)
{
    if (!keypressed())
        return false;
    int scancode = 0;
    k.character = ureadkey(&scancode);
    k.scancode = scancode;
    return true;
}
