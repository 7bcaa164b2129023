// Saving and loading "vexa00.map" from the tool panel, with a notice.
#pragma once

void save_map();
void load_map();
void show_notice(const char *text);
