// A level's undo history, whose steps hold only the cells one user action
// changed, so that undo and redo restore those and nothing else. The level
// keeps each change as it is made (set_level_cell); a step takes them in.
// One history at a time: the current level's. Plain C++.
#pragma once
#include <cstddef>
#include <cstdint>

#include "map/level.h"

constexpr int HISTORY_STEPS = 1000;  // steps kept; beyond that the oldest goes first

// Forgets every step; the level as it is now is where the history starts.
void reset_history(level &lv);
// Closes the level's changes since the last step into one new step,
// dropping what redo could have applied; false, recording nothing, if no
// cell ended up changed.
bool record_step(level &lv);
// Takes back the last step, after closing any change still open into a
// step of its own; false if there is nothing to take back.
bool undo_step(level &lv);
// Applies again the step undo last took back; false if there is none, as
// after a change still open, which counts as a new step.
bool redo_step(level &lv);
int undo_steps();  // steps undo can take back, 0..HISTORY_STEPS
int redo_steps();  // steps redo can apply again
// Bytes the history holds: every step, without the allocator's own bookkeeping.
std::size_t history_bytes();

// A step's words: runs, each the place of its first cell (cell_change::at),
// its length and the XOR of each cell's value before and after, so that
// applying a step once undoes it and applying it again redoes it.
constexpr int RUN_HEAD_WORDS = 2;
// Applies a step's runs to the level as the history does (not a change of its own).
void apply_step_runs(level &lv, const uint32_t *runs, std::size_t count);

// What the history tells one listener (the journal), on the caller's thread.
enum class history_event {
    reset,     // the level is where the history now starts; no words
    recorded,  // words: the new step's runs
    undone,    // words: the runs of the step undo took back
    redone,    // words: the runs of the step redo applied again
};
using history_listener = void (*)(history_event event, const level &lv, const uint32_t *words, std::size_t count);
void set_history_listener(history_listener listener);  // nullptr: nobody listens
