// Keeps a notice of the map file operations on the screen for its time:
// a mode that holds the passes, showing nothing else, for NOTICE_MS.
#pragma once

void save_map_with_notice();  // the panel's save button and Ctrl+S
void load_map_with_notice();  // the panel's load button
