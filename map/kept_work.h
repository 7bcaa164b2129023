// The work earlier runs kept beside the map (their journals and copies),
// this run's slot among them, and bringing the newest back. Plain C++.
#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "map/level.h"

constexpr int KEPT_SLOTS = 5;  // runs whose kept work stays beside one map; beyond, the oldest goes

// Only files this editor wrote and recognises are kept work: a journal
// that starts with a whole level record (or an empty one, as a run leaves
// it that ended before its first write) and a copy that reads as a level,
// each a regular file and neither a link nor another name of the map file.
struct kept_run {
    int slot;             // FIRST_RUN_SLOT and up
    std::string journal;  // its journal's path, empty if it holds no unsaved work
    std::string copy;     // its copy's path, empty if there is none
    int steps;            // steps since the last save whose changes the journal holds
    std::time_t when;     // when the run last wrote its kept work
    std::string other_level;  // the level the journal was kept for, when not this one; else empty
    bool whole_slot;      // its slot holds nothing else, so a run may take it
};

// A file at a name of kept work that this editor did not write: it is left
// as it is, and its slot is no run's.
struct left_file {
    std::string path;
    std::string why;      // "it is a FIFO, not a journal", ...
};

struct run_slots {
    std::vector<kept_run> kept;         // unsaved work of runs no longer running, newest first
    std::vector<std::string> running;   // journals of other editors running on this map now
    int own_slot = 0;                   // the slot this run takes unless it restores; 0 if none is free
    std::vector<std::string> removed;   // kept work of the oldest run, removed to make room
    std::vector<left_file> left_alone;  // files in the slots looked at that are not kept work
};

// How kept work is named to the user: what it holds ("12 steps", "1 step"
// or "a map copy") and when its run last wrote it, in local time
// ("2026-05-01 10:11:12").
std::string kept_work_what(const kept_run &run);
std::string kept_work_when(const kept_run &run);

// Looks at every slot beside map_path() and takes one for this run, its
// journal locked so that another editor starting now takes another slot
// (where the journal cannot be made yet, the writer makes it once it can).
// Temporary files that writes of processes no longer running left in the
// slots are removed. The slots of the kept runs stay locked until
// settle_run_slot.
run_slots take_run_slot();
// Puts this run's journal in its slot and starts it: the newest kept run's
// slot when restore is set and there is one (its level and history become
// lv's, as that run left them; from a slot that also holds a file not of
// ours, they come into the slot taken, and the kept files go once this
// run's journal holds them), else the slot taken. The history starts from
// the level as it is. Returns the steps undo can take back.
int settle_run_slot(const run_slots &slots, bool restore, level &lv);

// Whether a copy of kept work lies in the slot.
bool kept_copy_in(const run_slots &slots, int slot);
