// What every frame is drawn with: the off-screen frame and the two loaded
// datafiles, and the screen they are drawn for. The shell sets them up and
// the drawing reads them; the input reads only the screen's size.
#pragma once
#include <allegro.h>

#include "view/art_layout.h"

constexpr int SCREEN_DEPTH = COLOUR_DEPTH; // bits per pixel, 5-6-5

extern BITMAP *buffer;         // 640 x 480 x 16 off-screen frame, composed every pass
extern DATAFILE *tiles_data;   // "tile.dat": object n is the 40 x 40 image of tile n
extern int tiles_sheet_columns;  // columns of the sheet tiles_data was cut from, as it records them; 0 when it records none
extern DATAFILE *editor_data;  // "tesar.dat": object 0 notice box, object 1 tool panel
