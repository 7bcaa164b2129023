#include "view/frame_state.h"

BITMAP *buffer = nullptr;
DATAFILE *tiles_data = nullptr;
DATAFILE *editor_data = nullptr;
