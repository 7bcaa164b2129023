#include "map/map_edit.h"

#include <allegro.h>

cell_pos mouse_cell() { return cell_at(mouse_x, mouse_y); }
void paint_cell() {}
void pick_cell() {}
void paste_block() {}
