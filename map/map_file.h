// Saving and loading "vexa00.map" from the tool panel, with a notice
// drawn straight onto the screen that tells how it went.
#pragma once

constexpr int NOTICE_BOX = 0;  // object of editor_data holding the notice box
constexpr int NOTICE_W = 118;  // part of the notice box image that is shown
constexpr int NOTICE_H = 40;

void save_map();   // "MAP SAVED", or "SAVE FAILED" with the old file kept
void load_map();   // "MAP LOADED" only when the map was replaced
void show_notice(const char *text);  // notice box and text on screen, then a 1.5 s pause
