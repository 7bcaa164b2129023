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

// Starts the writer on the journal at path, the history listening to it.
// fd is the file at path, open and locked by this run (the writer takes it
// over), or -1 when the writer is to make the file. The first base the
// history reports (reset_history) writes the journal afresh; until then
// nothing is written.
void start_journal(const std::string &path, int fd);
bool journal_running();
// What the level held when last saved is `saved`: the journal starts
// afresh from the level as the steps so far leave it, and that mark. A
// no-op while no journal runs.
void journal_saved(const level &lv, const level_mark &saved);
// Waits until everything handed over is written and synced; false if the
// disk refused some of it. For start-up and the end, never the passes.
bool sync_journal();
// Writes what is left, syncs and ends the writer; the file stays, as the
// run's kept work.
void stop_journal();
// Ends the writer and removes the file: the run ends with nothing unsaved.
void remove_journal();
// Makes each write of the journal wait this long first, as a slow disk
// would; for measurements.
void set_journal_disk_delay(std::chrono::microseconds delay);
