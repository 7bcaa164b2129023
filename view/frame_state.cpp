/*
 * The shared drawing state, null or zero until set up.
 */
#include "view/frame_state.h"

BITMAP *buffer = nullptr;
DATAFILE *tiles_data = nullptr;
int tiles_sheet_columns = 0;
DATAFILE *editor_data = nullptr;
