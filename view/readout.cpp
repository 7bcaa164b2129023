#include "view/readout.h"

#include "view/frame_state.h"

void print_readout(cell_pos c)
{
    textprintf(buffer, font, STATUS_TEXT_X, READOUT_Y, LIGHT_TEXT, "karte_x: %i  karte_y: %i", c.x, c.y);
}
