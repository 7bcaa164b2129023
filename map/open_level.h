// The level the editor has open, and the one place that opens and closes
// it: its path, its slot of kept work and the slot's lock, its journal, the
// copy an ending run keeps, the backups its saves make, its history, and
// the kept work of earlier runs it finds. Plain C++.
#pragma once
#include <string>

#include "map/kept_work.h"
#include "map/level.h"
#include "map/map_record.h"
#include "map/recovery_copy.h"

// The level open now: the plain start level until a level is opened.
level &current_level();

// What opening a level found, for the shell to tell.
struct level_opening {
    std::string path;                  // the level's file
    bool named = false;                // the user named it; else the default file, not read at start
    bool exists = false;               // something is at path
    map_read_result read = map_read_result::missing;  // what reading it gave, when named and there
    std::string refusal;               // why it did not load, when it did not
    bool copy_in_first_slot = false;   // a copy an earlier run kept lies at the first slot's name
    run_slots slots;                   // the kept work of earlier runs, other editors, this run's slot
};

// Opens the level at path: the file's level when it was named and loads,
// else the plain start level, counting as saved, its history empty; the
// kept work beside it found and a slot taken. Nothing is written yet.
level_opening open_level(const std::string &path, bool named);
// The answer to the offer of kept work: with bring_back, the newest kept
// run's level and history become the open level's; either way the journal
// starts. Returns the steps undo can take back.
int settle_kept_work(level_opening &opening, bool bring_back);

// What closing the level kept.
struct level_closing {
    bool closed = false;         // the level is closed; false: it stays open, nothing was given up
    recovery_result kept = recovery_result::nothing_to_keep;
    std::string reason;          // why the copy failed, when it did
    bool journalled = false;     // the journal holds every step, the one still open closed first
};
// Closes the level: an unsaved level leaves its copy and its journal as
// kept work, a saved one removes its journal. If the copy cannot be
// written, the level stays open unless even_if_not_kept.
level_closing close_level(bool even_if_not_kept);
