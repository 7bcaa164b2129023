#include "input/pointer.h"

#include <allegro.h>

int pointer_x() { return mouse_x; }
int pointer_y() { return mouse_y; }
int pointer_buttons() { return mouse_b; }
