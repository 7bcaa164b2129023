#include "view/readout.h"

#include "view/frame_state.h"

constexpr int READOUT_X = 165;  // screen position of the readout, above the status line
constexpr int READOUT_Y = 450;

void print_readout(cell_pos c)
{
    textprintf(buffer, font, READOUT_X, READOUT_Y, LIGHT_TEXT, "karte_x: %i  karte_y: %i", c.x, c.y);
}
