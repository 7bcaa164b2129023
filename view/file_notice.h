// The map file operations of the tool panel, each telling its outcome in
// the notice box drawn straight onto the screen.
#pragma once

void save_map();   // "MAP SAVED", or "SAVE FAILED" with the old file kept
void load_map();   // "MAP LOADED" only when the map was replaced
void show_notice(const char *text);  // notice box and text on screen, then a 1.5 s pause
