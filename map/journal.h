// The journal: every step of the undo history, and every save, written to
// a file beside the map by a thread of its own within moments of the step,
// so that a run that ends in any way (a kill, a crash, the display gone)
// leaves its map and history for the next start. The editor's passes only
// hand the step over; no disk wait ever falls on them, nor a copy of the
// level: the writer keeps its own copy, the level as the steps handed over
// leave it, and writes the file afresh from that. Plain C++.
#pragma once
#include <chrono>
#include <string>

#include "map/journal_record.h"
#include "map/level.h"

// Starts the writer on the journal at path, the history listening to it;
// the journal records the level's path (map_path(), made absolute). fd is
// the file at path, open and locked by this run (the writer takes it
// over), or -1 when the writer is to make the file, or take over the one
// there if no other run holds it, once it can. The first base the history reports
// (reset_history) writes the journal afresh; until then nothing is written.
void start_journal(const std::string &path, int fd);
bool journal_running();
// What the level held when last saved is `saved`: the journal starts
// afresh from the level as the steps so far leave it, and that mark. A
// no-op while no journal runs.
void journal_saved(const level &lv, const level_mark &saved);
// The level as the history now starts holds this many steps since its last
// save, as a level brought back from an earlier run's journal does; the
// journal counts on from there. A no-op while no journal runs.
void journal_steps_held(int steps);
// Waits until everything handed over is written and synced, trying a
// failed write once more; false if the journal does not hold it all. For
// start-up and the end, never the passes.
bool sync_journal();

// Whether the journal holds what was handed over, or a write is failing:
// while writes fail, the writer keeps its copy of the level and tries the
// file afresh at each step, every second and at the end, so nothing is lost
// that a later try can write. Cheap, for the passes to show.
struct journal_health {
    bool writing = true;     // the last write, if any, succeeded
    std::string reason;      // while failing: the step and the system's reason
};
journal_health journal_health_now();

// Opens the journal at path (made, with create, only where nothing is
// there) and locks it, flock, exclusive; -1 with errno EWOULDBLOCK if
// another run holds it, EINVAL if it is no regular file. Never follows a
// link, and never blocks on a FIFO.
int lock_journal_file(const std::string &path, bool create);
// A level's path as a journal records it: absolute, without "." and "..".
std::string recorded_level_path(const std::string &level_path);
// Writes what is left, syncs and ends the writer; the file stays, as the
// run's kept work.
void stop_journal();
// Sets the journal aside while its level is closed in a run that goes on:
// everything handed over is written, the writer ends and the file stays
// open and locked, so that no other editor takes its slot, with all the
// writer knows of it but its copy of the level, which is the level set
// aside. False if some of it could not be written (or no journal runs).
bool set_journal_aside();
// Takes up again the journal set aside at path, as it was, lv (the level
// as it was set aside) its writer's copy again, the history listening to
// it again; false if none was set aside there.
bool take_journal_back(const std::string &path, const level &lv);
// Ends the writer and removes the file: the run ends with nothing unsaved.
void remove_journal();
// Makes each write of the journal wait this long first, as a slow disk
// would; for measurements.
void set_journal_disk_delay(std::chrono::microseconds delay);
