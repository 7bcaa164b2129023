// The level the editor has open, and the one place that opens and closes
// it: its path, its slot of kept work and the slot's lock, its journal, the
// copy an ending run keeps, the backups its saves make, its history, and
// the kept work of earlier runs it finds. Opening another level while the
// run goes on is one close_level and one open_another_level; the levels
// this run closed stay set aside, so that opening one again brings it back
// as it was left. Plain C++.
#pragma once
#include <string>
#include <vector>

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
    bool resumed = false;              // a level this run closed unsaved came back as it was left; nothing to settle
};

// Opens the level at path: the file's level when it was named and loads,
// else the plain start level, counting as saved, its history empty; the
// kept work beside it found and a slot taken. Nothing is written yet.
level_opening open_level(const std::string &path, bool named);
// Opens the level at path while the run goes on, once close_level has
// closed the one before. A level this run closed with its work unsaved
// comes back as it was left, with its history and its journal and
// nothing to settle (resumed), whatever its file holds now; any other is
// opened as open_level opens a named file, with content as its level
// (the file's, as read, or a new level its first save writes), and its
// kept work is then settled as at start-up. A level this run closed
// saved gets its undo steps back too, if its file still holds what it
// held then.
level_opening open_another_level(const std::string &path, level content);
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
// written, the level stays open unless even_if_not_kept. The closed level
// is set aside with its history; an unsaved one's journal stays open and
// locked by this run until it ends.
level_closing close_level(bool even_if_not_kept);

// The levels this run has: the open one, and those it closed with their
// work unsaved, which are nowhere but in memory and their journals if they
// were never saved. lv stays valid until the next open or close.
struct run_level {
    std::string path;
    const level *lv;
    bool open_now;   // the level open now
    bool unsaved;    // differs from what its file holds (for the open one: from what was last saved)
    std::string copy;  // where a closed one's copy is kept; empty for the open one
};
std::vector<run_level> levels_of_run();
// Whether two paths name one level: the same path, or the same file, links followed.
bool same_level_file(const std::string &a, const std::string &b);
// Whether path names the open level or one this run closed unsaved.
bool level_of_run(const std::string &path);
