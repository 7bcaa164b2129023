#include "map/map_backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "map/level_file.h"
#include "map/map_record.h"
#include "io/regular_file.h"
#include "io/safe_write.h"

std::string backup_path(const std::string &path, int n) { return path + ".~" + std::to_string(n) + "~"; }

namespace {

constexpr size_t MOST_COPIED_BYTES = 64u << 20;  // the largest file a backup copies where links fail

bool failed(std::string &error, const std::string &step)
{
    error = step + ": " + std::strerror(errno);
    return false;
}

// Enough of the file to tell whether it holds want's bytes.
std::vector<uint8_t> file_bytes(const std::string &path, size_t want)
{
    std::vector<uint8_t> bytes(want + 1);
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    size_t got = 0;
    for (ssize_t n; got < bytes.size() && (n = read(fd, bytes.data() + got, bytes.size() - got)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        got += size_t(n);
    }
    close(fd);
    bytes.resize(got);
    return bytes;
}

bool shift_older(const std::string &target, std::string &error)
{
    for (int n = MAP_BACKUPS - 1; n >= 1; --n)
        if (rename(backup_path(target, n).c_str(), backup_path(target, n + 1).c_str()) != 0 && errno != ENOENT)
            return failed(error, "cannot keep the backups of " + target);
    return true;
}

// Before the save's rename: the old file, if it holds another map, becomes backup 1.
bool keep_replaced(const std::string &target, const std::vector<uint8_t> &next, std::string &error)
{
    const std::vector<uint8_t> old = file_bytes(target, next.size());
    if (old.empty() || (old.size() == next.size() && std::memcmp(old.data(), next.data(), old.size()) == 0))
        return true;
    if (!shift_older(target, error))
        return false;
    const std::string first = backup_path(target, 1);
    if (link(target.c_str(), first.c_str()) == 0)
        return true;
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
    const std::vector<uint8_t> rec = encode_level_file(lv);
    safe_write_extras extras;
    extras.before_rename = [&rec](const std::string &target, std::string &why) {
        return keep_replaced(target, rec, why);
    };
    return safe_write(path, rec.data(), rec.size(), error, extras);
}
