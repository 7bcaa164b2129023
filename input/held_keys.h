// The modifier keys as the pass sees them (input/press_latch.h).
#pragma once
#include <allegro.h>

#include "input/press_latch.h"

inline bool shift_held() { return key_down(KEY_LSHIFT) || key_down(KEY_RSHIFT); }
inline bool ctrl_held() { return key_down(KEY_LCONTROL) || key_down(KEY_RCONTROL); }
