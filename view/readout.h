// The readout line: the coordinates of the cell being painted or picked,
// printed into the frame being composed, and a message that stays on the
// line for a moment (a tile datafile that was refused, say).
#pragma once
#include <string>

#include "map/editor_state.h"

constexpr int READOUT_MESSAGE_MS = 4000;  // how long a message stays on the readout line

// Also for a cell past the map's edge, so the user sees why nothing changed there.
void print_readout(cell_pos c);

// From now on, for READOUT_MESSAGE_MS, every frame composed shows text on
// the readout line, cut to the screen's width.
void show_readout_message(const std::string &text);
void draw_readout_message();  // part of the composed frame; nothing once the moment is over
bool readout_message_showing();  // a message is on the readout line of frames composed now
