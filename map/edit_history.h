// A level's undo history, whose steps hold only what one user action
// changed, so that undo and redo restore that and nothing else. The level
// keeps each change of its cells as it is made (set_level_cell,
// set_level_layer); a step takes them in. A change of the layers, the
// objects or the whole level is a step of its own (level_step.h). One
// history at a time: the current level's. Plain C++.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "map/level.h"

constexpr int HISTORY_STEPS = 1000;                          // steps kept; beyond that the oldest goes first
constexpr std::size_t HISTORY_BYTES = std::size_t(64) << 20;  // bytes of steps kept; beyond, the oldest go, never the newest

// Forgets every step; the level as it is now is where the history starts.
void reset_history(level &lv);
// Closes the level's changes since the last step into one new step,
// dropping what redo could have applied; false, recording nothing, if no
// cell ended up changed.
bool record_step(level &lv);
// Applies a step of the layers, objects or whole level (level_step.h) as
// one new step, after closing any cell change still open into a step of
// its own; false, changing nothing, if it does not fit the level.
bool take_step(level &lv, std::vector<uint32_t> words);
// Takes back the last step, after closing any change still open into a
// step of its own; false if there is nothing to take back.
bool undo_step(level &lv);
// Applies again the step undo last took back; false if there is none, as
// after a change still open, which counts as a new step.
bool redo_step(level &lv);
// A history set aside while its level is closed in a run that goes on,
// to be taken up again unchanged when the level opens again. Neither
// tells the listener: the level's journal is set aside and taken up with it.
struct history_set_aside {
    std::deque<std::vector<uint32_t>> steps;  // as the history held them, oldest first
    std::size_t next_redo = 0;                // steps[0, next_redo) can be undone
    std::size_t bytes = 0;                    // what the history's budget counts of them
};
// Takes the history out, leaving it empty.
history_set_aside set_history_aside();
// Makes a history set aside the history again, in place of the one there.
void take_history_back(history_set_aside kept);
int undo_steps();  // steps undo can take back, 0..HISTORY_STEPS
int redo_steps();  // steps redo can apply again
// Bytes the history holds: every step, without the allocator's own bookkeeping.
std::size_t history_bytes();
// Bytes a step of count words takes in the history, as its budget counts them.
std::size_t step_bytes(std::size_t count);

// A step of cells is words of runs, each the place of its first cell
// (cell_change::at), its length and the XOR of each cell's value before
// and after, so that applying a step once undoes it and applying it again
// redoes it.
constexpr int RUN_HEAD_WORDS = 2;
// Whether a step's runs lie inside `cells` places, each at least one cell.
bool step_runs_valid(const uint32_t *runs, std::size_t count, std::size_t cells);
// Applies a step of any form to the level as the history does, forward or
// backward (not a change of its own); false, changing nothing, if it does
// not fit. The revision is made new; current_layer is left alone.
bool apply_step(level &lv, const uint32_t *words, std::size_t count, bool backward);

// What the history tells one listener (the journal), on the caller's thread.
enum class history_event {
    reset,     // the level is where the history now starts; no words
    recorded,  // words: the new step
    undone,    // words: the step undo took back
    redone,    // words: the step redo applied again
};
using history_listener = void (*)(history_event event, const level &lv, const uint32_t *words, std::size_t count);
void set_history_listener(history_listener listener);  // nullptr: nobody listens
