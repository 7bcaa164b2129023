#include "map/kept_work.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <map>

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
constexpr mode_t JOURNAL_MODE = 0644;           // as a map file: the owner writes, everyone reads
// A journal's base and saved records, and records of the history's bounds at the most.
constexpr size_t MOST_JOURNAL_BYTES = LEVEL_RECORD_BYTES_MAX + 2 * HISTORY_BYTES;

std::map<int, int> held;  // slot -> its journal's descriptor, locked by this run

bool regular_file(const std::string &path, struct stat &info)
{
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<uint8_t> read_whole(int fd)
{
    std::vector<uint8_t> bytes;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || size_t(info.st_size) > MOST_JOURNAL_BYTES)
        return bytes;
    bytes.resize(size_t(info.st_size));
    const ssize_t got = pread(fd, bytes.data(), bytes.size(), 0);
    bytes.resize(got > 0 ? size_t(got) : 0);
    return bytes;
}

journal_contents journal_of(int fd)
{
    const std::vector<uint8_t> bytes = read_whole(fd);
    return read_journal(bytes.data(), bytes.size());
}

// The journal's descriptor, locked; -1 with errno EWOULDBLOCK if another run holds it.
int lock_journal(const std::string &path, bool create)
{
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT | O_EXCL : 0), JOURNAL_MODE);
    if (fd < 0)
        return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    const int reason = errno;
    close(fd);
    errno = reason;
    return -1;
}

void release(int slot)
{
    const auto it = held.find(slot);
    if (it == held.end())
        return;
    close(it->second);
    held.erase(it);
}

// What one slot holds: nothing, another editor's run, or kept work.
enum class slot_state { free, running, kept, unusable };

slot_state look_at(int slot, kept_run &run)
{
    run = kept_run{slot, "", "", 0, 0};
    const std::string journal = journal_path_of(slot), copy = recovery_path_of(slot);
    struct stat info;
    bool taken = false;
    if (lstat(journal.c_str(), &info) == 0) {
        const int fd = lock_journal(journal, false);
        if (fd < 0)
            return errno == EWOULDBLOCK ? slot_state::running : slot_state::unusable;
        held[slot] = fd;
        const journal_maps maps = replay_journal(journal_of(fd));
        if (maps.lv.width > 0 && mark_of(maps.lv) != maps.saved) {
            run.journal = journal;
            run.steps = maps.steps;
            run.when = info.st_mtime;
            taken = true;
        }
    }
    if (regular_file(copy, info)) {
        run.copy = copy;
        run.when = std::max(run.when, info.st_mtime);
        taken = true;
    } else if (lstat(copy.c_str(), &info) == 0) {
        return slot_state::unusable;  // something else by that name is never replaced
    }
    return taken ? slot_state::kept : slot_state::free;
}

void remove_kept(const kept_run &run)
{
    if (!run.journal.empty())
        unlink(run.journal.c_str());
    if (!run.copy.empty())
        unlink(run.copy.c_str());
}

// This run's journal in a free slot: the one found, or a new file.
bool claim(int slot)
{
    if (held.count(slot))
        return true;
    const int fd = lock_journal(journal_path_of(slot), true);
    if (fd < 0)
        return false;
    held[slot] = fd;
    return true;
}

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
        if ((slots.own_slot == 0 || oldest.slot < slots.own_slot) && claim(oldest.slot)) {
            if (slots.own_slot != 0) {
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

run_slots take_run_slot()
{
    run_slots slots;
    for (int slot = FIRST_RUN_SLOT; slot <= MOST_SLOTS; ++slot) {
        kept_run run;
        const slot_state state = look_at(slot, run);
        if (state == slot_state::running)
            slots.running.push_back(journal_path_of(slot));
        else if (state == slot_state::kept)
            slots.kept.push_back(run);
        else if (state == slot_state::free && slots.own_slot == 0 && claim(slot))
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

int settle_run_slot(const run_slots &slots, bool restore, level &lv)
{
    const kept_run *back = restore && !slots.kept.empty() ? &slots.kept.front() : nullptr;
    int slot = slots.own_slot;
    if (back && claim(back->slot)) {
        if (slot != 0 && slot != back->slot) {
            unlink(journal_path_of(slot).c_str());
            release(slot);
        }
        slot = back->slot;
    } else {
        back = nullptr;
    }
    for (auto it = held.begin(); it != held.end();)
        it = it->first == slot ? std::next(it) : (close(it->second), held.erase(it));
    if (slot == 0)
        return undo_steps();
    set_run_slot(slot);
    const int fd = held[slot];
    held.clear();
    const journal_contents old = back && !back->journal.empty() ? journal_of(fd) : journal_contents{};
    const level copy = back ? copy_level(back->copy) : level{};
    start_journal(journal_path(), fd);
    if (back) {
        bring_back(lv, old, copy);
        if (sync_journal() && !back->copy.empty())
            unlink(back->copy.c_str());  // its level is in this run's journal now
    } else {
        reset_history(lv);
        mark_level_saved(lv);
    }
    return undo_steps();
}
