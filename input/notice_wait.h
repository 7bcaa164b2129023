// The map file operations of the tool panel and the keys, each telling its
// outcome in the notice, and the mode that keeps the notice on the screen
// for its time, holding the passes for NOTICE_MS.
#pragma once

void save_map();   // "MAP SAVED", or "SAVE FAILED" with the old file kept
void load_map();   // "MAP LOADED" only when the map was replaced
void save_map_with_notice();  // the panel's save button and Ctrl+S
void load_map_with_notice();  // the panel's load button
