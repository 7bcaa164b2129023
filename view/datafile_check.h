// Checks that a loaded datafile holds what the editor draws from it.
#pragma once
#include <allegro.h>

int datafile_objects(const DATAFILE *data);  // objects before the end marker, 0 for none
bool bitmap_at_least(const DATAFILE *data, int index, int w, int h);
bool tiles_usable(const DATAFILE *tiles);    // object 0 a 40 x 40 bitmap
bool editor_art_usable(const DATAFILE *art); // notice box and tool panel present
