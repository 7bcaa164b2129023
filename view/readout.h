// The readout line: the coordinates of the cells painted or picked in a
// pass, which the frame loop prints into that pass's frame after the
// input, and a message that stays on the line for a moment (a tile
// datafile that was refused, say). State here; drawn from frame_view.
#pragma once
#include <string>

#include "view/frame_view.h"

constexpr int READOUT_MESSAGE_MS = 4000;  // how long a message stays on the readout line

// The frame of this pass shows c's coordinates; also for a cell past the
// map's edge, so the user sees why nothing changed there.
void show_readout_cell(cell_pos c);
void start_readout_pass();  // a new pass: no cell printed yet

// From now on, for READOUT_MESSAGE_MS, every frame composed shows text on
// the readout line, cut to the screen's width.
void show_readout_message(const std::string &text);
// The part of a reason that the readout line holds: its last, after the
// last ": ", the system's own words.
std::string readout_reason(const std::string &reason);

// From now on, until it is cleared with an empty text, every frame composed
// shows text on the readout line whenever no message of the moment does:
// a state that lasts, such as a journal that cannot be written.
void show_readout_state(const std::string &text);
// The cells printed in this pass, and the message while it stays (else the state).
readout_view readout_now();

void draw_readout_message(const readout_view &r);  // part of the composed frame
void draw_readout_cells(const readout_view &r);    // over the composed frame, after the input
