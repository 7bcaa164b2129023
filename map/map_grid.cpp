#include "map/map_grid.h"

#include "map/editor_state.h"

void fill_map(int) {}
void copy_block() {}
void paste_clip_at(int, int) {}
