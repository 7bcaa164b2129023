#include "map/map_file.h"

void save_map() {}
void load_map() {}
void show_notice(const char *) {}
