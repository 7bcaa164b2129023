#include "map/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

constexpr int TEMP_NAME_TRIES = 100;  // fresh temp names tried before giving up
constexpr mode_t NEW_FILE_MODE = 0644; // owner writes, everyone reads; the umask may take more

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

// The temp file's whole life up to the rename; on failure error is set
// and the caller removes the temp file.
static bool fill_and_close(int fd, const std::string &path, const void *bytes, size_t size, std::string &error)
{
    bool ok = write_fully(fd, static_cast<const uint8_t *>(bytes), size) ||
              failed(error, "cannot write " + path);
    ok = ok && (fsync(fd) == 0 || failed(error, "cannot flush " + path + " to the disk"));
    const int closed = close(fd);
    return ok && (closed == 0 || failed(error, "cannot finish writing " + path));
}

// Makes the rename itself durable. A file system that cannot sync a
// folder (EINVAL) has nothing more to flush.
static bool sync_folder(const std::string &folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = fsync(fd) == 0 || errno == EINVAL;
    const int saved = errno;
    close(fd);
    errno = saved;
    return ok;
}

bool safe_write(const std::string &path, const void *bytes, size_t size, std::string &error)
{
    std::string temp_path;
    const int fd = create_temp_beside(path, temp_path);
    if (fd < 0)
        return failed(error, "cannot create a new file beside " + path);
    bool ok = fill_and_close(fd, path, bytes, size, error);
    if (ok && rename(temp_path.c_str(), path.c_str()) != 0)
        ok = failed(error, "cannot replace " + path);
    if (!ok) {
        unlink(temp_path.c_str());
        return false;
    }
    if (!sync_folder(folder_of(path)))
        return failed(error, "wrote " + path + " but cannot sync its folder " + folder_of(path));
    return true;
}
