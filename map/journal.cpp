#include "map/journal.h"

#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "map/edit_history.h"
#include "map/journal_record.h"
#include "io/safe_write.h"

namespace {

struct journal_item {
    journal_kind kind;
    std::vector<uint32_t> words;
};

// What the writer thread keeps: the file and how it stands.
struct writer_state {
    std::string path;
    int fd = -1;                    // the journal, open and locked; -1 until written
    bool rewrite = false;           // the next write replaces the file: a base came, or a write failed
    bool started = false;           // a base has come
};

// Shared between the passes and the writer, under lock.
struct journal_shared {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<journal_item> queue;
    uint64_t handed = 0;            // items handed over so far
    uint64_t written = 0;           // items written and synced, or given up on
    bool failed = false;            // a write or sync failed since the last sync_journal
    bool wants_base = false;        // a write failed: the file is written afresh from the next base
    bool stopping = false;
    std::chrono::microseconds delay{0};
    writer_state state;
    std::thread writer;
};

// Made once and never destroyed, so that an exit() from any thread finds it whole.
journal_shared *shared = nullptr;  // nullptr while no journal runs

// The passes' side: the writer has no copy of the level, so every fresh
// start of the file is a base the passes hand over.
level_mark saved_mark;         // what the level held when last saved, as the journal has it
bool saved_known = false;      // saved_mark was given since the journal started
int records_since_base = 0;    // step, undo and redo records handed since the last base

bool write_fully(int fd, const uint8_t *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

void take(writer_state &w, const journal_item &item, std::vector<uint8_t> &out)
{
    if (item.kind == journal_kind::base) {
        out.clear();
        append_journal_magic(out);
        w.started = true;
        w.rewrite = true;
    }
    append_journal_record(out, item.kind, item.words.data(), item.words.size());
}

bool put_on_disk(writer_state &w, const std::vector<uint8_t> &out)
{
    if (w.rewrite || w.fd < 0) {
        int held = -1;
        std::string error;
        safe_write_extras extras;
        extras.held_fd = &held;
        if (!safe_write(w.path, out.data(), out.size(), error, extras))
            return false;
        if (w.fd >= 0)
            close(w.fd);
        w.fd = held;
        w.rewrite = false;
        return true;
    }
    return write_fully(w.fd, out.data(), out.size()) && fdatasync(w.fd) == 0;
}

void write_batch(journal_shared &s, std::deque<journal_item> &batch)
{
    writer_state &w = s.state;
    std::vector<uint8_t> out;
    for (const journal_item &item : batch)
        take(w, item, out);
    if (!w.started || out.empty())
        return;
    // After a failure the file may end torn: only a whole new file, from a base, replaces it.
    const bool whole = out.size() >= size_t(JOURNAL_MAGIC_BYTES) &&
                       std::equal(out.begin(), out.begin() + JOURNAL_MAGIC_BYTES, JOURNAL_MAGIC);
    if (w.rewrite && !whole)
        return;
    if (s.delay.count() > 0)
        std::this_thread::sleep_for(s.delay);
    if (put_on_disk(w, out))
        return;
    w.rewrite = true;  // a torn tail may be on the disk; only a whole new file from a base replaces it
    std::lock_guard<std::mutex> g(s.lock);
    s.failed = true;
    s.wants_base = true;
}

void run_writer(journal_shared &s)
{
    std::unique_lock<std::mutex> g(s.lock);
    for (;;) {
        s.changed.wait(g, [&] { return s.stopping || !s.queue.empty(); });
        if (s.queue.empty())
            return;
        std::deque<journal_item> batch;
        batch.swap(s.queue);
        const uint64_t upto = s.handed;
        g.unlock();
        write_batch(s, batch);
        g.lock();
        s.written = upto;
        s.changed.notify_all();
    }
}

void hand_over(journal_kind kind, std::vector<uint32_t> words)
{
    journal_item item{kind, std::move(words)};
    std::lock_guard<std::mutex> g(shared->lock);
    shared->queue.push_back(std::move(item));
    ++shared->handed;
    shared->changed.notify_all();
}

void hand_over_base(const level &lv)
{
    hand_over(journal_kind::base, base_words(lv));
    hand_over(journal_kind::saved, saved_words(saved_known ? saved_mark : mark_of(lv)));
    records_since_base = 0;
    std::lock_guard<std::mutex> g(shared->lock);
    shared->wants_base = false;
}

bool base_wanted()
{
    std::lock_guard<std::mutex> g(shared->lock);
    return shared->wants_base;
}

void on_history(history_event event, const level &lv, const uint32_t *words, size_t count)
{
    static const journal_kind kinds[] = {journal_kind::base, journal_kind::step, journal_kind::undo,
                                         journal_kind::redo};
    if (event == history_event::reset) {
        hand_over_base(lv);
        return;
    }
    hand_over(kinds[int(event)], std::vector<uint32_t>(words, words + count));
    // Past what the history keeps, or after a failed write, the journal starts afresh from the level.
    if (++records_since_base > HISTORY_STEPS || base_wanted())
        hand_over_base(lv);
}

void end_writer()
{
    set_history_listener(nullptr);
    {
        std::lock_guard<std::mutex> g(shared->lock);
        shared->stopping = true;
        shared->changed.notify_all();
    }
    if (shared->writer.joinable() && shared->writer.get_id() != std::this_thread::get_id())
        shared->writer.join();
}

}  // namespace

void start_journal(const std::string &path, int fd)
{
    if (!shared)
        shared = new journal_shared;
    const std::chrono::microseconds delay = shared->delay;
    if (shared->writer.joinable())
        stop_journal();
    shared->queue.clear();
    shared->handed = shared->written = 0;
    shared->failed = shared->stopping = shared->wants_base = false;
    saved_known = false;
    records_since_base = 0;
    shared->delay = delay;
    shared->state = writer_state{};
    shared->state.path = path;
    shared->state.fd = fd;
    shared->writer = std::thread(run_writer, std::ref(*shared));
    set_history_listener(on_history);
}

bool journal_running()
{
    if (!shared)
        return false;
    std::lock_guard<std::mutex> g(shared->lock);
    return shared->writer.joinable() && !shared->stopping;
}

void journal_saved(const level &lv, const level_mark &saved)
{
    saved_mark = saved;
    saved_known = true;
    if (journal_running())
        hand_over_base(lv);
}

bool sync_journal()
{
    if (!journal_running())
        return false;
    std::unique_lock<std::mutex> g(shared->lock);
    const uint64_t upto = shared->handed;
    shared->changed.wait(g, [&] { return shared->written >= upto; });
    const bool ok = !shared->failed;
    shared->failed = false;
    return ok;
}

void stop_journal()
{
    if (!shared || !shared->writer.joinable())
        return;
    end_writer();
    if (shared->state.fd >= 0)
        close(shared->state.fd);
    shared->state.fd = -1;
}

void remove_journal()
{
    if (!shared || !shared->writer.joinable())
        return;
    const std::string path = shared->state.path;
    end_writer();
    unlink(path.c_str());
    if (shared->state.fd >= 0)
        close(shared->state.fd);  // the lock goes only once the name is gone
    shared->state.fd = -1;
}

void set_journal_disk_delay(std::chrono::microseconds delay)
{
    if (!shared)
        shared = new journal_shared;
    shared->delay = delay;
}
