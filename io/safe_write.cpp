#include "io/safe_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

constexpr int TEMP_NAME_TRIES = 100;  // fresh temp names tried before giving up
constexpr mode_t NEW_FILE_MODE = 0644; // owner writes, everyone reads; the umask may take more
constexpr int MAX_LINK_HOPS = 40;     // links followed from the name to the file, as the system allows
constexpr mode_t PERMISSION_BITS = 07777; // the mode a new file takes over from the old

static std::string folder_of(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

static std::string base_of(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Sets error to the step's words, the system's reason, and returns false.
static bool failed(std::string &error, const std::string &step)
{
    error = step + ": " + std::strerror(errno);
    return false;
}

static const char *kind_of(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return S_ISSOCK(mode) ? "a socket" : "not a plain file";
}

static bool read_link(const std::string &link, std::string &target)
{
    std::vector<char> buffer(PATH_MAX);
    const ssize_t n = readlink(link.c_str(), buffer.data(), buffer.size());
    if (n < 0)
        return false;
    if (size_t(n) == buffer.size()) {
        errno = ENAMETOOLONG;
        return false;
    }
    target.assign(buffer.data(), size_t(n));
    return true;
}

// Where the bytes go: path itself or, when path is a symbolic link, the
// file at the end of its links, which a dangling link names for creation;
// the links stay. old is that file's state if it exists.
static bool find_target(const std::string &path, std::string &target, struct stat &old, bool &exists,
                        std::string &error)
{
    target = path;
    for (int hop = 0; hop <= MAX_LINK_HOPS; ++hop) {
        exists = lstat(target.c_str(), &old) == 0;
        if (!exists)
            return errno == ENOENT || failed(error, "cannot look at " + path);
        if (S_ISDIR(old.st_mode)) {
            errno = EISDIR;
            return failed(error, "cannot replace " + path);
        }
        if (S_ISREG(old.st_mode))
            return true;
        if (!S_ISLNK(old.st_mode)) {
            // Never opened: a FIFO would block the writer, a device is no file to replace.
            error = "cannot replace " + path + ": it is " + kind_of(old.st_mode) + ", not a regular file";
            return false;
        }
        std::string next;
        if (!read_link(target, next))
            return failed(error, "cannot read the link " + path);
        target = next[0] == '/' ? next : folder_of(target) + "/" + next;
    }
    errno = ELOOP;
    return failed(error, "cannot replace " + path);
}

// ".<base>.<pid>.<n>": the pid of the process that made it, or 0 if name
// is no temp file of the base whose stem (".<base>.") is given.
static long temp_owner(const char *name, const std::string &stem)
{
    if (std::strncmp(name, stem.c_str(), stem.size()) != 0)
        return 0;
    const char *at = name + stem.size();
    char *end = nullptr;
    const long pid = std::strtol(at, &end, 10);
    if (end == at || *end != '.' || pid <= 0)
        return 0;
    at = end + 1;
    std::strtoul(at, &end, 10);
    return end != at && *end == '\0' ? pid : 0;
}

// Temp files of any of bases left by saves of processes that no longer
// run; a running process's are its save in progress and stay.
static void remove_stale_temps(int folder_fd, const std::vector<std::string> &bases)
{
    const int listing = dup(folder_fd);
    DIR *dir = listing >= 0 ? fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            close(listing);
        return;
    }
    std::vector<std::string> stems;
    for (const std::string &base : bases)
        stems.push_back("." + base + ".");
    while (const dirent *entry = readdir(dir)) {
        long pid = 0;
        for (size_t i = 0; i < stems.size() && pid == 0 && entry->d_name[0] == '.'; ++i)
            pid = temp_owner(entry->d_name, stems[i]);
        struct stat info;
        if (pid > 0 && kill(pid_t(pid), 0) == -1 && errno == ESRCH &&
            fstatat(folder_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            unlinkat(folder_fd, entry->d_name, 0);
    }
    closedir(dir);
}

void remove_stale_temps_beside(const std::vector<std::string> &paths)
{
    if (paths.empty())
        return;
    const int folder_fd = open(folder_of(paths[0]).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0)
        return;
    std::vector<std::string> bases;
    for (const std::string &path : paths)
        bases.push_back(base_of(path));
    remove_stale_temps(folder_fd, bases);
    close(folder_fd);
}

// Creates a new hidden file beside path, never reusing or following an
// existing name; returns its descriptor and sets temp_path.
static int create_temp_beside(const std::string &path, std::string &temp_path)
{
    static unsigned counter = 0;  // temp names this process has tried, so each try is a new name
    const std::string stem = folder_of(path) + "/." + base_of(path) + ".";
    for (int attempt = 0; attempt < TEMP_NAME_TRIES; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%ld.%u", long(getpid()), counter++);
        temp_path = stem + suffix;
        const int fd = open(temp_path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, NEW_FILE_MODE);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

static bool write_fully(int fd, const uint8_t *data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// The old file's owner, where the system lets us give it (only root may
// give a file away), then its mode; where either fails the new file keeps
// its own, which is no reason to lose the save.
static void adopt(int fd, const struct stat &old)
{
    const bool owner_kept = fchown(fd, old.st_uid, old.st_gid) == 0;
    const bool mode_kept = fchmod(fd, old.st_mode & PERMISSION_BITS) == 0;
    static_cast<void>(owner_kept);
    static_cast<void>(mode_kept);
}

// Makes the folder's entries durable. A file system that cannot sync a
// folder (EINVAL) has nothing more to flush.
static bool sync_folder(int folder_fd) { return fsync(folder_fd) == 0 || errno == EINVAL; }

constexpr size_t STREAM_PIECE_BYTES = size_t(1) << 20;  // bytes gathered before one write: few calls, little memory

// Keeps the first failure; the later steps then do nothing.
static void stream_failed(safe_stream &stream, const std::string &step)
{
    if (stream.error.empty())
        failed(stream.error, step);
}

static void flush_pending(safe_stream &stream)
{
    if (stream.error.empty() && !stream.pending.empty()) {
        if (write_fully(stream.fd, stream.pending.data(), stream.pending.size()))
            stream.flushed += stream.pending.size();
        else
            stream_failed(stream, "cannot write " + stream.path);
    }
    stream.pending.clear();
}

static void close_stream(safe_stream &stream)
{
    if (stream.fd >= 0)
        close(stream.fd);
    if (stream.folder_fd >= 0)
        close(stream.folder_fd);
    stream.fd = stream.folder_fd = -1;
    stream.pending = std::vector<uint8_t>();
}

bool safe_write_allowed(const std::string &path, std::string &error)
{
    std::string target;
    struct stat old;
    bool exists = false;
    if (!find_target(path, target, old, exists, error))
        return false;
    const int folder_fd = open(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0)
        return failed(error, "cannot create a new file beside " + path);
    close(folder_fd);
    return true;
}

bool safe_stream_open(safe_stream &stream, const std::string &path, std::string &error)
{
    stream = safe_stream{};
    stream.path = path;
    if (!find_target(path, stream.target, stream.old, stream.replaces, error))
        return false;
    stream.folder_fd = open(folder_of(stream.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (stream.folder_fd < 0)
        return failed(error, "cannot create a new file beside " + path);
    remove_stale_temps(stream.folder_fd, {base_of(stream.target)});
    stream.fd = create_temp_beside(stream.target, stream.temp_path);
    if (stream.fd < 0) {
        failed(error, "cannot create a new file beside " + path);
        close_stream(stream);
        return false;
    }
    stream.pending.reserve(STREAM_PIECE_BYTES);
    return true;
}

void safe_stream_write(safe_stream &stream, const void *bytes, size_t size)
{
    const uint8_t *data = static_cast<const uint8_t *>(bytes);
    if (stream.pending.size() + size > STREAM_PIECE_BYTES)
        flush_pending(stream);
    if (size < STREAM_PIECE_BYTES) {
        stream.pending.insert(stream.pending.end(), data, data + size);
        return;
    }
    if (stream.error.empty() && !write_fully(stream.fd, data, size))
        stream_failed(stream, "cannot write " + stream.path);
    stream.flushed += size;
}

void safe_stream_rewrite(safe_stream &stream, uint64_t offset, const void *bytes, size_t size)
{
    flush_pending(stream);
    if (!stream.error.empty())
        return;
    if (offset + size > stream.flushed) {
        errno = EINVAL;
        return stream_failed(stream, "cannot write " + stream.path + " past its end");
    }
    const uint8_t *data = static_cast<const uint8_t *>(bytes);
    for (size_t done = 0; done < size;) {
        const ssize_t n = pwrite(stream.fd, data + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return stream_failed(stream, "cannot write " + stream.path);
        done += size_t(n);
    }
}

void safe_stream_abandon(safe_stream &stream)
{
    if (stream.fd >= 0)
        unlink(stream.temp_path.c_str());
    close_stream(stream);
}

// Everything that can fail happens before the rename, the folder's sync
// and the caller's own step included, so a failure always leaves the old
// file and a success the new.
static bool finish_stream(safe_stream &stream, std::string &error, const safe_write_extras &extras)
{
    flush_pending(stream);
    const std::string &path = stream.path;
    const bool hold = extras.held_fd != nullptr;
    if (stream.error.empty() && stream.replaces)
        adopt(stream.fd, stream.old);
    if (stream.error.empty() && fsync(stream.fd) != 0)
        stream_failed(stream, "cannot flush " + path + " to the disk");
    if (stream.error.empty() && hold && flock(stream.fd, LOCK_EX | LOCK_NB) != 0)
        stream_failed(stream, "cannot lock " + path);
    const int held = hold ? stream.fd : -1;
    const int closed = hold ? 0 : close(stream.fd);
    stream.fd = -1;
    if (stream.error.empty() && closed != 0)
        stream_failed(stream, "cannot finish writing " + path);
    if (stream.error.empty() && !sync_folder(stream.folder_fd))
        stream_failed(stream, "cannot sync the folder " + folder_of(stream.target));
    if (stream.error.empty() && extras.before_rename)
        extras.before_rename(stream.target, stream.error);
    if (stream.error.empty() && extras.before_rename_new)
        extras.before_rename_new(stream.target, stream.temp_path, stream.error);
    if (stream.error.empty() && rename(stream.temp_path.c_str(), stream.target.c_str()) != 0)
        stream_failed(stream, "cannot replace " + path);
    const bool ok = stream.error.empty();
    if (ok)
        sync_folder(stream.folder_fd);  // makes the rename last; the new file is in place whatever it says
    else
        unlink(stream.temp_path.c_str());
    if (hold && !ok)
        close(held);
    if (hold)
        *extras.held_fd = ok ? held : -1;
    error = stream.error;
    close_stream(stream);
    return ok;
}

bool safe_stream_finish(safe_stream &stream, std::string &error)
{
    return finish_stream(stream, error, safe_write_extras{});
}

bool safe_stream_finish(safe_stream &stream, std::string &error, const safe_write_extras &extras)
{
    if (extras.held_fd)
        *extras.held_fd = -1;
    return finish_stream(stream, error, extras);
}

bool safe_write(const std::string &path, const void *bytes, size_t size, std::string &error,
                const safe_write_extras &extras)
{
    if (extras.held_fd)
        *extras.held_fd = -1;
    safe_stream stream;
    if (!safe_stream_open(stream, path, error))
        return false;
    safe_stream_write(stream, bytes, size);
    return finish_stream(stream, error, extras);
}

bool safe_write(const std::string &path, const void *bytes, size_t size, std::string &error)
{
    return safe_write(path, bytes, size, error, safe_write_extras{});
}
