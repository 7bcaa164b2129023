// The work earlier runs kept beside the map (their journals and copies),
// this run's slot among them, and bringing the newest back. Plain C++.
#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "map/level.h"

constexpr int KEPT_SLOTS = 5;  // runs whose kept work stays beside one map; beyond, the oldest goes

struct kept_run {
    int slot;             // FIRST_RUN_SLOT and up
    std::string journal;  // its journal's path, empty if it holds no unsaved work
    std::string copy;     // its copy's path, empty if there is none
    int steps;            // steps the journal holds since it last started afresh
    std::time_t when;     // when the run last wrote its kept work
};

struct run_slots {
    std::vector<kept_run> kept;         // unsaved work of runs no longer running, newest first
    std::vector<std::string> running;   // journals of other editors running on this map now
    int own_slot = 0;                   // the slot this run takes unless it restores
    std::vector<std::string> removed;   // kept work of the oldest run, removed to make room
};

// Looks at every slot beside map_path() and takes one for this run, its
// journal locked so that another editor starting now takes another slot.
// The slots of the kept runs stay locked until settle_run_slot.
run_slots take_run_slot();
// Puts this run's journal in its slot and starts it: the newest kept run's
// slot when restore is set and there is one (its level and history become
// lv's, as that run left them), else the slot taken. The history starts
// from the level as it is. Returns the steps undo can take back.
int settle_run_slot(const run_slots &slots, bool restore, level &lv);
