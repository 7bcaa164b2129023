// Tiles that reload: the tile datafile is looked at once a second while
// the editor runs, and a file that changed (size, modification time or
// inode) is read and checked as at start-up, away from the frame loop. If
// it passes, the editor draws with it from the next frame on; if not, the
// tiles stay as they are and the reason goes to the console and, for a
// moment, to the readout line.
#pragma once

// The file the tiles are read from, taken as it is now; before it is read at start-up.
void watch_tile_file(const char *path);
// Once a pass: looks at the file once a second, and takes a load that finished.
void reload_changed_tiles();
// Waits for a load still running and drops it; before the library is closed.
void stop_tile_reload();
