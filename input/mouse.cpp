#include "input/mouse.h"

void handle_mouse() {}
void scroll_at_edges() {}
void select_block() {}
