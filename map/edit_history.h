// The map's undo history, whose steps hold only the cells one user action
// changed, so that undo and redo restore those and nothing else. Plain C++.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int HISTORY_STEPS = 1000;  // steps kept; beyond that the oldest goes first

// Forgets every step; the map as it is now is where the history starts.
void reset_history();
// Closes the changes since the last step into one new step, dropping what
// redo could have applied; false, recording nothing, if no cell changed.
bool record_step();
// Takes back the last step, after closing any change still open into a
// step of its own; false if there is nothing to take back.
bool undo_step();
// Applies again the step undo last took back; false if there is none, as
// after a change still open, which counts as a new step.
bool redo_step();
int undo_steps();  // steps undo can take back, 0..HISTORY_STEPS
int redo_steps();  // steps redo can apply again
// Bytes the history holds: its copy of the map and every step, without
// the allocator's own bookkeeping.
std::size_t history_bytes();

// What the history tells one listener (the journal), on the caller's thread.
enum class history_event {
    reset,     // words: the map's cells, where the history now starts
    recorded,  // words: the new step's runs (first cell, length, XOR of each cell)
    undone,    // words: the runs of the step undo took back
    redone,    // words: the runs of the step redo applied again
};
using history_listener = void (*)(history_event event, const uint16_t *words, std::size_t count);
void set_history_listener(history_listener listener);  // nullptr: nobody listens
