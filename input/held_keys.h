// The modifier keys as they are held at the moment of the test.
#pragma once
#include <allegro.h>

inline bool shift_held() { return key[KEY_LSHIFT] || key[KEY_RSHIFT]; }
inline bool ctrl_held() { return key[KEY_LCONTROL] || key[KEY_RCONTROL]; }
