/*
 * Finds new key presses by comparing each key with its state on the pass before. note_all_keys has
 * to fill that state when a screen opens, before fresh_key is first called.
 */
#include "input/any_key.h"

#include "input/pointer.h"
#include "input/press_latch.h"

void note_all_keys(any_key_edges &edges)
{
    for (int k = 1; k < KEY_MODIFIERS; ++k)
        edges.was_down[k] = key_down(k);
}

int fresh_key(any_key_edges &edges)
{
    int first = 0;
    for (int k = 1; k < KEY_MODIFIERS; ++k) {
        const bool down = key_down(k);
        if (down && !edges.was_down[k] && first == 0)
            first = k;
        // Stored even after a key was found, so that a second key pressed in the same pass is not
        // reported in the next.
        edges.was_down[k] = down;
    }
    return first;
}

bool all_keys_and_buttons_up()
{
    for (int k = 1; k < KEY_MODIFIERS; ++k)
        if (key_down(k))
            return false;
    return pointer_buttons() == 0;
}
