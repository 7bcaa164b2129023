// The map's undo history. Each step holds only the cells one user action
// changed, so undo and redo restore exactly those and touch nothing else
// of the editor state. Plain C++.
#pragma once
#include <cstddef>

constexpr int HISTORY_STEPS = 1000;  // steps kept; beyond that the oldest goes first

// Forgets every step; the map as it is now is where the history starts.
void reset_history();
// Closes the changes made since the last step into one new step and drops
// the steps that redo could have taken. False, recording nothing, if the
// map is as it was.
bool record_step();
// Takes back the last step, after closing any changes still open into a
// step of their own. False if there is nothing to take back.
bool undo_step();
// Applies again the step undo last took back. False if there is none; a
// change still open counts as a new step and so leaves nothing to redo.
bool redo_step();
int undo_steps();  // steps undo can take back, 0..HISTORY_STEPS
int redo_steps();  // steps redo can apply again
// Bytes the history holds: its copy of the map and every step, without
// the allocator's own bookkeeping.
std::size_t history_bytes();
