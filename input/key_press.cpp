/*
 * Finds a press by comparing this look with the last one, kept in the caller's edge.
 */
#include "input/key_press.h"

bool pressed_now(bool down, press_edge &edge)
{
    const bool fresh = down && !edge.was_down;
    edge.was_down = down;
    return fresh;
}
