// The map a run starts with: the empty map, or the map file named on the
// command line when it loads.
#pragma once

// Before the banner's prompt: reads the named map, if any, and says on the
// console what was found. Without a named map it prints nothing.
void read_start_map(bool map_named);
// After reset_editor: the map read, if it loaded, replaces the empty one.
void put_start_map();
