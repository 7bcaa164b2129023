/*
 * Reads a whole regular file into memory, up to a size limit, or says in problem why it could not.
 * The path is examined before it is opened and the open descriptor again after, since another file
 * may take the name in between. The size is likewise checked both before and during the read.
 */
#include "map/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

static const char *kind_of(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a plain file";
}

// The constant false lets a caller set the problem and return failure in one statement.
static bool refuse(std::string &problem, const std::string &why)
{
    problem = why;
    return false;
}

static bool not_regular(std::string &problem, mode_t mode)
{
    return refuse(problem, std::string("is ") + kind_of(mode) + ", not a regular file");
}

static bool too_large(std::string &problem, size_t limit)
{
    return refuse(problem, "is larger than " + std::to_string(limit) + " bytes");
}

// Reads until the end, stopping once more than limit bytes came, so a file
// that grows while it is read is caught as well.
static bool read_capped(int fd, size_t limit, std::vector<uint8_t> &bytes, std::string &problem)
{
    constexpr size_t STEP = size_t(1) << 16;  // bytes asked of each read
    bytes.clear();
    for (;;) {
        const size_t have = bytes.size();
        // Room for a full step is added first, then cut back to what came; a failed read counts as
        // 0 and adds nothing.
        bytes.resize(have + STEP);
        const ssize_t got = read(fd, bytes.data() + have, STEP);
        bytes.resize(have + (got > 0 ? size_t(got) : 0));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return refuse(problem, std::string("cannot be read: ") + std::strerror(errno));
        if (got == 0)
            return true;
        // Exactly limit bytes pass. With a limit of 100000, a 100001-byte file is refused after
        // its second full read, so bytes never grows past limit plus one step.
        if (bytes.size() > limit)
            return too_large(problem, limit);
    }
}

// On failure bytes may be untouched or hold a part of the file, so it counts only when the result
// is true.
bool read_regular_file(const std::string &path, size_t limit, std::vector<uint8_t> &bytes, std::string &problem)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return refuse(problem, std::string("cannot be opened: ") + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return not_regular(problem, info.st_mode);
    // Not blocking: should a FIFO take the file's place after the look above, the open still returns.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return refuse(problem, std::string("cannot be opened: ") + std::strerror(errno));
    bool ok = fstat(fd, &info) == 0;
    if (!ok)
        ok = refuse(problem, std::string("cannot be examined: ") + std::strerror(errno));
    else if (!S_ISREG(info.st_mode))
        ok = not_regular(problem, info.st_mode);
    else if (uint64_t(info.st_size) > limit)
        ok = too_large(problem, limit);
    else
        ok = read_capped(fd, limit, bytes, problem);
    // Closing comes last, after any errno has been turned into text, as close may change it.
    close(fd);
    return ok;
}
