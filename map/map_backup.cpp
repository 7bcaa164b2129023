/*
 * Saves a level so that the map file it replaces lives on as a numbered backup.
 * write_level_with_backup passes keep_replaced along as the step to run before the rename; that
 * step compares the old file with the new one, moves the older backups up one number and then
 * links or copies the old file in as number 1. A step that fails returns false and leaves its
 * reason in error.
 */
#include "map/map_backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "map/level_file.h"
#include "map/level_record.h"
#include "map/map_record.h"
#include "io/regular_file.h"
#include "io/safe_write.h"

constexpr char BACKUP_OPEN[] = ".~";   // before a backup's number
constexpr char BACKUP_CLOSE[] = "~";   // after it

std::string backup_path(const std::string &path, int n)
{
    return path + BACKUP_OPEN + std::to_string(n) + BACKUP_CLOSE;
}

bool backup_name(const std::string &name)
{
    // For an empty name this wraps round to a huge value, which is harmless because the length
    // test below returns before it is used.
    const size_t close = name.size() - 1;
    if (name.size() < 4 || name.back() != BACKUP_CLOSE[0])
        return false;
    const size_t open = name.rfind(BACKUP_OPEN, close);
    // Something must stand before the opening mark and between the marks: "a.~1~" has open 1 and
    // close 4, so the digit at 3 is checked, while "a.~~" has open + 2 equal to close and is
    // refused.
    if (open == std::string::npos || open == 0 || open + 2 >= close)
        return false;
    for (size_t i = open + 2; i < close; ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

namespace {

constexpr size_t MOST_COPIED_BYTES = LEVEL_RECORD_BYTES_MAX + LEVEL_RECORD_HEAD;  // the largest file a backup copies where links fail
constexpr size_t COMPARE_PIECE = size_t(1) << 20;  // bytes of each file compared at a time

// Up to a piece's worth of bytes, fewer only at the end; -1 when reading fails.
ssize_t read_piece(int fd, std::vector<uint8_t> &piece)
{
    size_t got = 0;
    while (got < piece.size()) {
        const ssize_t n = read(fd, piece.data() + got, piece.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += size_t(n);
    }
    return ssize_t(got);
}

// Reads errno, so call it straight after the call that failed. It returns false so that a caller
// can return its result directly.
bool failed(std::string &error, const std::string &step)
{
    error = step + ": " + std::strerror(errno);
    return false;
}

// Whether the two files hold the same bytes, read a piece at a time.
bool same_bytes(const std::string &a, const std::string &b)
{
    // O_NONBLOCK keeps the open from waiting for a writer if the name is a FIFO. A file that
    // cannot be opened or read counts as different, so the old map is then backed up rather than
    // skipped.
    const int fa = open(a.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int fb = fa < 0 ? -1 : open(b.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat ia, ib;
    bool same = fa >= 0 && fb >= 0 && fstat(fa, &ia) == 0 && fstat(fb, &ib) == 0 && ia.st_size == ib.st_size;
    std::vector<uint8_t> pa(COMPARE_PIECE), pb(COMPARE_PIECE);
    while (same) {
        const ssize_t na = read_piece(fa, pa), nb = read_piece(fb, pb);
        // The test of na comes before memcmp, so a failed read's -1 never becomes a length.
        same = na == nb && na >= 0 && std::memcmp(pa.data(), pb.data(), size_t(na)) == 0;
        if (na <= 0)
            break;
    }
    for (int fd : {fa, fb})
        if (fd >= 0)
            close(fd);
    return same;
}

bool regular_file_there(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

// Goes from the highest number down, so 4 replaces 5 before 3 takes the name 4; counting up would
// carry backup 1 over all the others. A gap in the numbers gives ENOENT and is passed over.
bool shift_older(const std::string &target, std::string &error)
{
    for (int n = MAP_BACKUPS - 1; n >= 1; --n)
        if (rename(backup_path(target, n).c_str(), backup_path(target, n + 1).c_str()) != 0 && errno != ENOENT)
            return failed(error, "cannot keep the backups of " + target);
    return true;
}

// Before the save's rename: the old file, if it holds another level than
// the new file at next, becomes backup 1.
bool keep_replaced(const std::string &target, const std::string &next, std::string &error)
{
    if (!regular_file_there(target) || same_bytes(target, next))
        return true;
    if (!shift_older(target, error))
        return false;
    const std::string first = backup_path(target, 1);
    // A second name for the same file keeps its bytes reachable once the rename gives the target's
    // name to the new file.
    if (link(target.c_str(), first.c_str()) == 0)
        return true;
    // These errors mean that a link cannot be made here, so the bytes are copied instead; any
    // other error stops the save.
    if (errno != EPERM && errno != EXDEV && errno != ENOTSUP && errno != EMLINK)
        return failed(error, "cannot keep the backup " + first);
    std::vector<uint8_t> whole;
    std::string problem;
    if (!read_regular_file(target, MOST_COPIED_BYTES, whole, problem)) {
        error = "cannot keep the backup " + first + ": " + target + " " + problem;
        return false;
    }
    return safe_write(first, whole.data(), whole.size(), error);
}

}  // namespace

bool write_level_with_backup(const char *path, const level &lv, std::string &error)
{
    safe_write_extras extras;
    extras.before_rename_new = keep_replaced;
    return write_level_file(path, lv, error, extras);
}
