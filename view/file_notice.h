// The map file operations of the tool panel, each telling its outcome in
// the notice box drawn straight onto the screen.
#pragma once

void save_map();   // "MAP SAVED", or "SAVE FAILED" with the old file kept
void load_map();   // "MAP LOADED" only when the map was replaced
constexpr int NOTICE_MS = 1500;  // how long a notice stays before the editor goes on

// The notice box and text straight onto the screen; the caller keeps it
// there for NOTICE_MS.
void show_notice(const char *text);
