#include "map/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "io/safe_write.h"
#include "map/edit_history.h"
#include "map/journal_record.h"
#include "map/level_record.h"
#include "map/map_path.h"

namespace {

constexpr size_t APPEND_BUFFER = size_t(1) << 16;  // small records gathered before one write
constexpr bool HOST_LITTLE_ENDIAN = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;  // words are written as they lie
constexpr size_t WORDS_A_PIECE = size_t(1) << 18;  // words turned little-endian at a time elsewhere
constexpr std::chrono::seconds RETRY_EVERY(1);      // while writes fail, a new try at least this often
constexpr mode_t JOURNAL_MODE = 0644;               // as a map file: the owner writes, everyone reads

// One thing handed over: a step record, a save, the level the history
// starts from, or the steps a level brought back already holds.
struct journal_item {
    journal_kind kind;              // base: the history was reset; saved: a save; about: steps held
    std::vector<uint32_t> words;    // a step, undo or redo record's; an about's steps
    std::unique_ptr<level> start;   // a base's level
    level_mark saved;               // a save's mark
};

// What the writer thread keeps: the file, how it stands, and its own copy of the level.
struct writer_state {
    std::string path;
    std::string level_path;         // the level's, made absolute, for the about record
    int fd = -1;                    // the journal, open and locked; -1 until made
    bool started = false;           // a base has come, and mirror holds the level
    bool broken = false;            // a write failed: the file is written afresh from the mirror next
    level mirror;                   // the level as the records handed over leave it
    level_mark saved;               // what it held when last saved
    bool saved_known = false;       // saved was handed over since the journal started
    int steps_unsaved = 0;          // step records since the last save, across fresh starts
    struct {
        int records = 0;            // step, undo and redo records since the file started afresh
        size_t bytes = 0;           // their bytes, as the history counts a step's
    } since_base;
};
using record_counts = decltype(writer_state::since_base);

// Shared between the passes and the writer, under lock.
struct journal_shared {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<journal_item> queue;
    uint64_t handed = 0;            // items handed over so far
    uint64_t written = 0;           // items written and synced, or given up on
    uint64_t tries = 0;             // writes tried, each batch and each retry
    std::string failure;            // why the last try failed; empty once one succeeds
    bool retry_asked = false;       // sync_journal wants a new try of a failed write
    bool stopping = false;
    std::chrono::microseconds delay{0};
    writer_state state;
    std::thread writer;
};

// Made once and never destroyed, so that an exit() from any thread finds it whole.
journal_shared *shared = nullptr;  // nullptr while no journal runs

// The path as the journal records it: absolute and without "." or ".." steps.
std::string absolute_path(const std::string &path)
{
    std::error_code failed;
    const std::filesystem::path whole = std::filesystem::absolute(path, failed);
    return failed ? path : whole.lexically_normal().string();
}

bool write_fully(int fd, const uint8_t *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Where a batch's bytes go: appended to the file as it is, or into a new
// file made afresh.
struct batch_out {
    int fd = -1;
    safe_stream *stream = nullptr;
    std::vector<uint8_t> buffer;    // small pieces gathered for fd
    uint64_t put_bytes = 0;         // bytes put so far, for offsets into the stream
    bool ok = true;
    std::string error;              // the first failure's step and the system's reason
    std::string stream_path;        // the journal's, for the messages

    // Keeps the first failure, errno giving its reason.
    void fail(const std::string &step)
    {
        if (ok)
            error = step + ": " + std::strerror(errno);
        ok = false;
    }
    void append(const uint8_t *bytes, size_t size)
    {
        if (ok && !write_fully(fd, bytes, size))
            fail("cannot write " + stream_path);
    }
    void flush()
    {
        if (fd >= 0 && !buffer.empty())
            append(buffer.data(), buffer.size());
        buffer.clear();
    }
    void put(const void *bytes, size_t size)
    {
        const uint8_t *p = static_cast<const uint8_t *>(bytes);
        put_bytes += size;
        if (stream)
            return safe_stream_write(*stream, p, size);
        if (buffer.size() + size > APPEND_BUFFER)
            flush();
        if (size < APPEND_BUFFER)
            buffer.insert(buffer.end(), p, p + size);
        else
            append(p, size);
    }
};

void put_words(batch_out &out, uint32_t &crc, const uint32_t *words, size_t count)
{
    if (HOST_LITTLE_ENDIAN) {
        const uint8_t *bytes = reinterpret_cast<const uint8_t *>(words);
        crc = journal_crc(crc, bytes, count * 4);
        return out.put(bytes, count * 4);
    }
    std::vector<uint8_t> piece;
    for (size_t i = 0; i < count; i += WORDS_A_PIECE) {
        const size_t n = std::min(WORDS_A_PIECE, count - i);
        piece.resize(4 * n);
        for (size_t k = 0; k < n; ++k)
            for (int b = 0; b < 4; ++b)
                piece[4 * k + b] = uint8_t(words[i + k] >> (8 * b));
        crc = journal_crc(crc, piece.data(), piece.size());
        out.put(piece.data(), piece.size());
    }
}

void put_crc(batch_out &out, uint32_t crc)
{
    const uint8_t b[4] = {uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)};
    out.put(b, 4);
}

// One record of words, its payload written as it lies.
void put_record(batch_out &out, journal_kind kind, const uint32_t *words, size_t count)
{
    uint8_t head[RECORD_HEAD_BYTES];
    journal_record_head(head, kind, count * 4);
    uint32_t crc = journal_crc(0, head, sizeof head);
    out.put(head, sizeof head);
    put_words(out, crc, words, count);
    put_crc(out, crc);
}

struct base_sink {
    batch_out *out;
    uint32_t crc;
};

void to_base(void *to, const uint8_t *bytes, size_t size)
{
    base_sink &s = *static_cast<base_sink *>(to);
    s.crc = journal_crc(s.crc, bytes, size);
    s.out->put(bytes, size);
}

// The base record: the level record packed as it is made, its lengths and
// head put in once known, and the checksum joined from its parts.
void put_base(batch_out &out, const level &lv)
{
    const uint64_t at = out.put_bytes;
    const uint8_t room[RECORD_HEAD_BYTES + LEVEL_RECORD_HEAD] = {};
    out.put(room, sizeof room);
    base_sink body{&out, 0};
    const level_record_made made = stream_level_record(lv, {&body, to_base});
    uint8_t head[RECORD_HEAD_BYTES];
    journal_record_head(head, journal_kind::base, LEVEL_RECORD_HEAD + made.body);
    safe_stream_rewrite(*out.stream, at, head, sizeof head);
    safe_stream_rewrite(*out.stream, at + RECORD_HEAD_BYTES, made.head, LEVEL_RECORD_HEAD);
    const uint32_t front = journal_crc(journal_crc(0, head, sizeof head), made.head, LEVEL_RECORD_HEAD);
    put_crc(out, uint32_t(journal_crc_joined(front, body.crc, made.body)));
}

bool is_record(const journal_item &item)
{
    return item.kind == journal_kind::step || item.kind == journal_kind::undo || item.kind == journal_kind::redo;
}

// Whether the file starts afresh once this item is taken: at a base, a
// save, the steps a level brought back holds, or once its records pass
// what the history keeps, so that it never holds a step the history has
// dropped. The counts follow.
bool starts_afresh(record_counts &c, const journal_item &item)
{
    if (is_record(item)) {
        ++c.records;
        c.bytes += step_bytes(item.words.size());
        if (c.records <= HISTORY_STEPS && c.bytes <= HISTORY_BYTES)
            return false;
    }
    c = record_counts{};
    return true;
}

// The item taken into the writer's copy of the level.
void take(writer_state &w, journal_item &item)
{
    if (item.kind == journal_kind::base) {
        w.mirror = std::move(*item.start);
        item.start.reset();
        if (!w.saved_known)
            w.saved = mark_of(w.mirror);
        w.started = true;
    } else if (item.kind == journal_kind::saved) {
        w.saved = item.saved;
        w.saved_known = true;
        w.steps_unsaved = 0;
    } else if (item.kind == journal_kind::about) {
        w.steps_unsaved = int(item.words[0]);
    } else if (w.started) {
        apply_step(w.mirror, item.words.data(), item.words.size(), item.kind == journal_kind::undo);
        w.steps_unsaved += item.kind == journal_kind::step;
    }
}

// A new file: the magic, the level as the writer has it, what was saved,
// and the steps since the save that the level holds, with the level's path.
void begin_afresh(batch_out &out, const writer_state &w)
{
    out.put(JOURNAL_MAGIC, JOURNAL_MAGIC_BYTES);
    put_base(out, w.mirror);
    const std::vector<uint32_t> saved = saved_words(w.saved);
    put_record(out, journal_kind::saved, saved.data(), saved.size());
    const std::vector<uint32_t> about = about_words(w.steps_unsaved, w.level_path);
    put_record(out, journal_kind::about, about.data(), about.size());
}

// The file made and locked the first time it is written, where the run
// did not make it at its start; a file there already is taken over only
// if no other run holds it.
bool made(writer_state &w, std::string &error)
{
    if (w.fd >= 0)
        return true;
    w.fd = lock_journal_file(w.path, true);
    if (w.fd < 0 && errno == EEXIST)
        w.fd = lock_journal_file(w.path, false);
    if (w.fd >= 0)
        return true;
    error = "cannot make " + w.path + ": " + std::strerror(errno);
    return false;
}

// The batch from the last point where the file starts afresh (or, after a
// failed write, from its start) goes to a new file, the items before that
// point only into the writer's copy of the level; else it is appended.
// False, with error saying why, if the file does not hold it all.
bool write_items(writer_state &w, std::deque<journal_item> &batch, safe_stream &stream, std::string &error)
{
    record_counts counts = w.since_base;
    std::ptrdiff_t fresh_after = w.broken ? -1 : -2;  // -2: appended; -1: afresh before the first item
    for (size_t i = 0; i < batch.size(); ++i)
        if (starts_afresh(counts, batch[i]))
            fresh_after = std::ptrdiff_t(i);
    batch_out out;
    out.fd = fresh_after == -2 ? w.fd : -1;
    out.stream_path = w.path;
    for (std::ptrdiff_t i = -1; i < std::ptrdiff_t(batch.size()); ++i) {
        if (i >= 0) {
            journal_item &item = batch[size_t(i)];
            starts_afresh(w.since_base, item);
            take(w, item);
            if (out.ok && w.started && is_record(item) && (out.stream || fresh_after == -2))
                put_record(out, item.kind, item.words.data(), item.words.size());
        }
        if (i == fresh_after && w.started) {
            out.ok = made(w, out.error) && safe_stream_open(stream, w.path, out.error);
            out.stream = out.ok ? &stream : nullptr;
            if (out.ok)
                begin_afresh(out, w);
        }
    }
    if (!w.started)
        return true;
    if (!out.stream) {
        out.flush();
        if (out.ok && out.put_bytes > 0 && fdatasync(out.fd) != 0)
            out.fail("cannot flush " + w.path + " to the disk");
        error = out.error;
        return out.ok;
    }
    int held = -1;
    safe_write_extras extras;
    extras.held_fd = &held;
    if (!safe_stream_finish(stream, error, extras))
        return false;
    if (w.fd >= 0)
        close(w.fd);
    w.fd = held;
    return true;
}

// Writes the batch; an empty one after a failure writes the file afresh.
void write_batch(journal_shared &s, std::deque<journal_item> &batch)
{
    if (s.delay.count() > 0)
        std::this_thread::sleep_for(s.delay);
    writer_state &w = s.state;
    safe_stream stream;
    std::string error;
    bool ok;
    try {
        ok = write_items(w, batch, stream, error);
    } catch (const std::bad_alloc &) {
        safe_stream_abandon(stream);
        error = "cannot write " + w.path + ": there is not memory enough to write the level";
        ok = false;
    }
    // A torn tail may be on the disk: only a whole new file, from the writer's copy, replaces it.
    w.broken = !ok;
    std::lock_guard<std::mutex> g(s.lock);
    s.failure = ok ? std::string() : error;
    ++s.tries;
}

// Each batch as it comes; while writes fail, the file is tried afresh at
// each batch, every RETRY_EVERY, when a sync asks, and once more at the end.
void run_writer(journal_shared &s)
{
    std::unique_lock<std::mutex> g(s.lock);
    for (;;) {
        const auto due = [&] { return s.stopping || s.retry_asked || !s.queue.empty(); };
        if (s.state.broken)
            s.changed.wait_for(g, RETRY_EVERY, due);
        else
            s.changed.wait(g, due);
        if (s.queue.empty() && s.stopping && !s.state.broken)
            return;
        const bool last = s.stopping;
        std::deque<journal_item> batch;
        batch.swap(s.queue);
        const uint64_t upto = s.handed;
        s.retry_asked = false;
        g.unlock();
        write_batch(s, batch);
        batch.clear();
        g.lock();
        s.written = upto;
        s.changed.notify_all();
        if (last && s.queue.empty())
            return;
    }
}

void hand_over(journal_item item)
{
    std::lock_guard<std::mutex> g(shared->lock);
    shared->queue.push_back(std::move(item));
    ++shared->handed;
    shared->changed.notify_all();
}

void on_history(history_event event, const level &lv, const uint32_t *words, size_t count)
{
    static const journal_kind kinds[] = {journal_kind::base, journal_kind::step, journal_kind::undo,
                                         journal_kind::redo};
    journal_item item{kinds[int(event)], {}, nullptr, {}};
    if (event == history_event::reset)
        item.start = std::make_unique<level>(lv);  // the writer's own copy, made once a history
    else
        item.words.assign(words, words + count);
    hand_over(std::move(item));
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

// The journals set aside while their levels are closed in a run that goes
// on: each writer's state, its file open and locked, by the journal's path.
using journal_aside = std::map<std::string, writer_state>;

// Made once and never destroyed, as the journal is, so that their files stay open and locked to the end.
journal_aside &journals_aside()
{
    static journal_aside *aside = new journal_aside;
    return *aside;
}

// A writer on the state given, the history listening to it.
void launch_writer(writer_state state)
{
    if (!shared)
        shared = new journal_shared;
    const std::chrono::microseconds delay = shared->delay;
    if (shared->writer.joinable())
        stop_journal();
    shared->queue.clear();
    shared->handed = shared->written = shared->tries = 0;
    shared->failure.clear();
    shared->retry_asked = shared->stopping = false;
    shared->delay = delay;
    shared->state = std::move(state);
    shared->writer = std::thread(run_writer, std::ref(*shared));
    set_history_listener(on_history);
}

}  // namespace

void start_journal(const std::string &path, int fd)
{
    writer_state fresh;
    fresh.path = path;
    fresh.level_path = absolute_path(map_path());
    fresh.fd = fd;
    launch_writer(std::move(fresh));
}

bool set_journal_aside()
{
    if (!journal_running())
        return false;
    const bool whole = sync_journal();
    end_writer();
    const std::string path = shared->state.path;
    shared->state.mirror = level{};  // the level set aside with it is the same; it comes back with the journal
    journals_aside()[path] = std::move(shared->state);
    shared->state = writer_state{};  // its descriptor is the one set aside now
    return whole;
}

bool take_journal_back(const std::string &path, const level &lv)
{
    journal_aside &aside = journals_aside();
    const auto it = aside.find(path);
    if (it == aside.end())
        return false;
    writer_state kept = std::move(it->second);
    aside.erase(it);
    if (kept.started)
        kept.mirror = lv;
    launch_writer(std::move(kept));
    return true;
}

bool journal_running()
{
    if (!shared)
        return false;
    std::lock_guard<std::mutex> g(shared->lock);
    return shared->writer.joinable() && !shared->stopping;
}

void journal_saved(const level &, const level_mark &saved)
{
    if (journal_running())
        hand_over({journal_kind::saved, {}, nullptr, saved});
}

void journal_steps_held(int steps)
{
    if (journal_running())
        hand_over({journal_kind::about, {uint32_t(steps)}, nullptr, {}});
}

bool sync_journal()
{
    if (!journal_running())
        return false;
    std::unique_lock<std::mutex> g(shared->lock);
    const uint64_t upto = shared->handed, tried = shared->tries;
    const bool retry = !shared->failure.empty();
    shared->retry_asked = retry;
    shared->changed.notify_all();
    shared->changed.wait(g, [&] { return shared->written >= upto && (!retry || shared->tries > tried); });
    return shared->failure.empty();
}

journal_health journal_health_now()
{
    if (!shared)
        return {};
    std::lock_guard<std::mutex> g(shared->lock);
    return {shared->failure.empty(), shared->failure};
}

void stop_journal()
{
    if (!shared || !shared->writer.joinable())
        return;
    end_writer();
    if (shared->state.fd >= 0)
        close(shared->state.fd);
    shared->state.fd = -1;
    shared->state.mirror = level{};
}

void remove_journal()
{
    if (!shared || !shared->writer.joinable())
        return;
    const std::string path = shared->state.path;
    end_writer();
    // A file this run never made or took over is not its journal.
    if (shared->state.fd >= 0) {
        unlink(path.c_str());
        close(shared->state.fd);  // the lock goes only once the name is gone
    }
    shared->state.fd = -1;
    shared->state.mirror = level{};
}

void set_journal_disk_delay(std::chrono::microseconds delay)
{
    if (!shared)
        shared = new journal_shared;
    shared->delay = delay;
}

int lock_journal_file(const std::string &path, bool create)
{
    // Read-only: the lock is all the descriptor is for, and it takes a file on a read-only disk too.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT | O_EXCL : 0),
                        JOURNAL_MODE);
    if (fd < 0)
        return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    const int reason = errno;
    close(fd);
    errno = reason;
    return -1;
}

std::string recorded_level_path(const std::string &level_path) { return absolute_path(level_path); }
