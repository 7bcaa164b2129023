#include "map/kept_work.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <map>

#include "io/regular_file.h"
#include "io/safe_write.h"
#include "io/same_file.h"
#include "map/edit_history.h"
#include "map/journal.h"
#include "map/journal_record.h"
#include "map/layer_edit.h"
#include "map/level_record.h"
#include "map/level_step.h"
#include "map/map_file.h"
#include "map/map_path.h"
#include "map/level_file.h"
#include "map/map_record.h"
#include "map/recovery_copy.h"

namespace {

constexpr int MOST_SLOTS = 4 * KEPT_SLOTS;      // slots looked at, enough for editors running at once
constexpr int SLOTS_LOOKED_MAX = 1000;          // slots looked at while none is free, before the run goes without
// A journal's base and saved records, and records of the history's bounds at the most.
constexpr size_t MOST_JOURNAL_BYTES = LEVEL_RECORD_BYTES_MAX + 2 * HISTORY_BYTES;

std::map<int, int> held;  // slot -> its journal's descriptor, locked by this run

// All of the file, or false if it cannot be read whole.
bool read_whole(int fd, std::vector<uint8_t> &bytes)
{
    struct stat info;
    bytes.clear();
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || uint64_t(info.st_size) > MOST_JOURNAL_BYTES)
        return false;
    bytes.resize(size_t(info.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = pread(fd, bytes.data() + got, bytes.size() - got, off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    bytes.resize(got);
    return got == size_t(info.st_size);
}

journal_contents journal_of(int fd)
{
    std::vector<uint8_t> bytes;
    read_whole(fd, bytes);
    return read_journal(bytes.data(), bytes.size());
}

// The temporary files that killed writes of kept work left, in one look at the folder.
void remove_stale_temps_of_slots()
{
    std::vector<std::string> names;
    for (int slot = FIRST_RUN_SLOT; slot <= MOST_SLOTS; ++slot) {
        names.push_back(journal_path_of(slot));
        names.push_back(recovery_path_of(slot));
    }
    remove_stale_temps_beside(names);
}

void release(int slot)
{
    const auto it = held.find(slot);
    if (it == held.end())
        return;
    close(it->second);
    held.erase(it);
}

// What one slot holds: nothing, another editor's run, kept work, or a
// file this editor did not write, which makes the slot no run's.
enum class slot_state { free, running, kept, unusable };

// What lies at one name of a slot.
enum class name_holds { nothing, ours, foreign, running };

std::string system_says(const char *step) { return std::string(step) + ": " + std::strerror(errno); }

name_holds foreign(std::string &why, const std::string &reason)
{
    why = reason;
    return name_holds::foreign;
}

// What the journal's name holds, never opening anything but a regular
// file; a journal of ours leaves its descriptor, locked, in fd. An empty
// file is what a run leaves that ended before its first write.
name_holds look_at_journal(const std::string &path, journal_contents &contents, std::time_t &when, int &fd,
                           std::string &why)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? name_holds::nothing : foreign(why, system_says("it cannot be looked at"));
    if (!S_ISREG(info.st_mode))
        return foreign(why, std::string("it is ") + file_kind(info.st_mode) + ", not a journal");
    fd = lock_journal_file(path, false);
    if (fd < 0)
        return errno == EWOULDBLOCK ? name_holds::running
                                    : foreign(why, system_says("it cannot be opened"));
    when = info.st_mtime;
    std::vector<uint8_t> bytes;
    std::string reason;
    if (uint64_t(info.st_size) > MOST_JOURNAL_BYTES)
        reason = "it is larger than any journal";
    else if (!read_whole(fd, bytes))
        reason = "it cannot be read";
    contents = read_journal(bytes.data(), bytes.size());
    if (reason.empty() && (bytes.empty() || contents.has_base))
        return name_holds::ours;
    close(fd);
    fd = -1;
    return foreign(why, reason.empty() ? "it does not read as a journal of this editor" : reason);
}

// What the copy's name holds: a level file this editor wrote, which no
// link and no other name of the map file is.
name_holds look_at_copy(const std::string &path, std::time_t &when, std::string &why)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? name_holds::nothing : foreign(why, system_says("it cannot be looked at"));
    if (same_file(path, map_path()))
        return foreign(why, std::string("it leads to ") + map_path() + " itself");
    if (!S_ISREG(info.st_mode))
        return foreign(why, std::string("it is ") + file_kind(info.st_mode) + ", not a copy of a level");
    level lv;
    std::string reason;
    if (read_level_file(path.c_str(), lv, &reason) != map_read_result::ok)
        return foreign(why, "it does not read as a level: " + reason);
    when = info.st_mtime;
    return name_holds::ours;
}

// Whether a journal recorded for level_path was kept for another level than the one open.
bool kept_for_another(const std::string &level_path)
{
    return !level_path.empty() && level_path != recorded_level_path(map_path()) && !same_file(level_path, map_path());
}

slot_state look_at(int slot, kept_run &run, run_slots &slots)
{
    run = kept_run{slot, "", "", 0, 0, "", true};
    const std::string journal = journal_path_of(slot), copy = recovery_path_of(slot);
    journal_contents contents;
    std::time_t journal_when = 0, copy_when = 0;
    int fd = -1;
    std::string journal_why, copy_why;
    const name_holds j = look_at_journal(journal, contents, journal_when, fd, journal_why);
    if (j == name_holds::running)
        return slot_state::running;
    if (fd >= 0)
        held[slot] = fd;
    const name_holds c = look_at_copy(copy, copy_when, copy_why);
    if (j == name_holds::foreign)
        slots.left_alone.push_back({journal, journal_why});
    if (c == name_holds::foreign)
        slots.left_alone.push_back({copy, copy_why});
    run.whole_slot = j != name_holds::foreign && c != name_holds::foreign;
    const journal_maps maps = replay_journal(contents);
    if (j == name_holds::ours && maps.lv.width > 0 && mark_of(maps.lv) != maps.saved) {
        run.journal = journal;
        run.steps = maps.steps;
        run.when = journal_when;
        if (kept_for_another(contents.level_path))
            run.other_level = contents.level_path;
    }
    if (c == name_holds::ours) {
        run.copy = copy;
        run.when = std::max(run.when, copy_when);
    }
    if (!run.journal.empty() || !run.copy.empty())
        return slot_state::kept;
    return run.whole_slot ? slot_state::free : slot_state::unusable;
}

void remove_kept(const kept_run &run)
{
    if (!run.journal.empty())
        unlink(run.journal.c_str());
    if (!run.copy.empty())
        unlink(run.copy.c_str());
}

// This run's journal in a free slot: the one found, or a new file. False
// if it cannot be made; errno EEXIST: something took the name meanwhile.
bool claim(int slot)
{
    if (held.count(slot))
        return true;
    const int fd = lock_journal_file(journal_path_of(slot), true);
    if (fd < 0)
        return false;
    held[slot] = fd;
    return true;
}

// A free slot for this run: claimed, or, where the journal cannot be made
// yet (a read-only folder), left for the writer to make once it can.
bool take_free(int slot) { return claim(slot) || errno != EEXIST; }

bool newer(const kept_run &a, const kept_run &b) { return a.when > b.when || (a.when == b.when && a.slot < b.slot); }

// A handful of kept runs, this one counted: the oldest go to make room,
// and this run moves into the lowest slot freed.
void make_room(run_slots &slots)
{
    while (!slots.kept.empty() && int(slots.kept.size()) >= KEPT_SLOTS) {
        const kept_run oldest = slots.kept.back();
        slots.kept.pop_back();
        remove_kept(oldest);
        for (const std::string &path : {oldest.journal, oldest.copy})
            if (!path.empty())
                slots.removed.push_back(path);
        release(oldest.slot);
        if ((slots.own_slot == 0 || oldest.slot < slots.own_slot) && oldest.whole_slot && claim(oldest.slot)) {
            if (slots.own_slot != 0 && held.count(slots.own_slot)) {
                unlink(journal_path_of(slots.own_slot).c_str());
                release(slots.own_slot);
            }
            slots.own_slot = oldest.slot;
        }
    }
}

// The level of a kept copy; width 0 when there is none or it does not read.
level copy_level(const std::string &path)
{
    level lv;
    if (path.empty() || read_level_file(path.c_str(), lv) != map_read_result::ok)
        return level{};
    return lv;
}

// A record's step as a new step of the history, for a step that the
// history cannot take back or apply again itself, as when the journal
// started afresh past the step undo took back.
void apply_as_new_step(level &lv, const journal_entry &e)
{
    const std::vector<uint32_t> &w = e.words;
    take_step(lv, e.kind == journal_kind::undo ? inverse_step(w.data(), w.size()) : w);
}

// The journal's records again, through the history, so that this run's
// journal and undo steps are the kept run's; then its copy, if it differs.
void bring_back(level &lv, const journal_contents &old, const level &copy)
{
    reset_history(lv);
    for (const journal_entry &e : old.entries) {
        switch (e.kind) {
        case journal_kind::base: lv = old.base; reset_history(lv); break;
        case journal_kind::saved: mark_saved_as(lv, saved_mark_of(e.words, old.base)); break;
        case journal_kind::step: apply_as_new_step(lv, e); break;
        case journal_kind::undo: undo_step(lv) || (apply_as_new_step(lv, e), true); break;
        case journal_kind::redo: redo_step(lv) || (apply_as_new_step(lv, e), true); break;
        case journal_kind::about: journal_steps_held(int(e.words[0])); break;
        }
    }
    if (old.entries.empty())
        mark_level_saved(lv);
    const journal_maps maps = replay_journal(old);
    for (const level *last : {&maps.lv, &copy})
        if (last->width != 0 && mark_of(*last) != mark_of(lv))
            replace_level(lv, *last);
}

}  // namespace

std::string kept_work_what(const kept_run &run)
{
    return run.journal.empty() ? "a map copy" : std::to_string(run.steps) + (run.steps == 1 ? " step" : " steps");
}

std::string kept_work_when(const kept_run &run)
{
    char text[32];
    std::tm local{};
    localtime_r(&run.when, &local);
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

run_slots take_run_slot()
{
    remove_stale_temps_of_slots();
    run_slots slots;
    for (int slot = FIRST_RUN_SLOT; slot <= MOST_SLOTS || (slots.own_slot == 0 && slot <= SLOTS_LOOKED_MAX); ++slot) {
        kept_run run;
        const slot_state state = look_at(slot, run, slots);
        if (state == slot_state::running)
            slots.running.push_back(journal_path_of(slot));
        else if (state == slot_state::kept)
            slots.kept.push_back(run);
        else if (state == slot_state::free && slots.own_slot == 0 && take_free(slot))
            slots.own_slot = slot;
        if (state != slot_state::kept && slot != slots.own_slot)
            release(slot);
        if (slots.own_slot != 0 && slot >= KEPT_SLOTS)
            break;
    }
    std::sort(slots.kept.begin(), slots.kept.end(), newer);
    make_room(slots);
    return slots;
}

// The kept run's work, once this run's journal holds it, where it is not
// this run's own slot now.
void remove_brought_back(const kept_run &back, int slot)
{
    if (!back.copy.empty())
        unlink(back.copy.c_str());
    if (back.slot != slot && !back.journal.empty())
        unlink(back.journal.c_str());
}

int settle_run_slot(const run_slots &slots, bool restore, level &lv)
{
    const kept_run *back = restore && !slots.kept.empty() ? &slots.kept.front() : nullptr;
    int slot = slots.own_slot;
    // A slot that holds a file not of ours is no run's: its work comes into this run's own.
    if (back && back->whole_slot && take_free(back->slot)) {
        if (slot != 0 && slot != back->slot && held.count(slot)) {
            unlink(journal_path_of(slot).c_str());
            release(slot);
        }
        slot = back->slot;
    } else if (back && (back->whole_slot || slot == 0)) {
        back = nullptr;
    }
    const journal_contents old =
        back && !back->journal.empty() && held.count(back->slot) ? journal_of(held[back->slot]) : journal_contents{};
    const level copy = back ? copy_level(back->copy) : level{};
    const int back_slot = back ? back->slot : 0;
    for (auto it = held.begin(); it != held.end();)
        it = it->first == slot || it->first == back_slot ? std::next(it) : (close(it->second), held.erase(it));
    if (slot == 0)
        return undo_steps();
    set_run_slot(slot);
    const int fd = held.count(slot) ? held[slot] : -1;
    held.erase(slot);
    start_journal(journal_path(), fd);
    if (back) {
        bring_back(lv, old, copy);
        if (sync_journal())
            remove_brought_back(*back, slot);
    } else {
        reset_history(lv);
        mark_level_saved(lv);
    }
    for (const auto &[kept_slot, kept_fd] : held)
        close(kept_fd);
    held.clear();
    return undo_steps();
}

bool kept_copy_in(const run_slots &slots, int slot)
{
    return std::any_of(slots.kept.begin(), slots.kept.end(),
                       [&](const kept_run &run) { return run.slot == slot && !run.copy.empty(); });
}
