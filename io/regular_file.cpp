/*
 * Opens paths only when they lead to regular files and reads them under a byte limit, into a
 * vector or into mapped memory. The readers that take a path go through open_regular, which checks
 * the file both before and after opening it. The stated size only refuses early; the read loops
 * count the bytes that really arrive. Failures put their reason in problem, and descriptors not
 * handed to the caller are closed here.
 */
#include "io/regular_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

const char *file_kind(mode_t mode)
{
    if (S_ISLNK(mode))
        return "a symbolic link";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return S_ISSOCK(mode) ? "a socket" : "not a regular file";
}

// The constant false lets a caller set the reason and return in one expression, also behind || or
// before a comma.
static bool refuse(std::string &problem, const std::string &why)
{
    problem = why;
    return false;
}

static std::string not_regular(mode_t mode) { return std::string("is ") + file_kind(mode) + ", not a regular file"; }

// Reads errno, so it has to run before any call that may change it, such as close.
static std::string system_says(const char *step) { return std::string(step) + ": " + std::strerror(errno); }

std::string larger_than(size_t limit) { return "is larger than " + std::to_string(limit) + " bytes"; }

static bool too_large(std::string &problem, size_t limit) { return refuse(problem, larger_than(limit)); }

// Reads until the end, stopping once more than limit bytes came, so a file
// that grows while it is read is caught as well.
static bool read_capped(int fd, size_t limit, std::vector<uint8_t> &bytes, std::string &problem)
{
    constexpr size_t STEP = size_t(1) << 16;  // bytes asked of each read
    bytes.clear();
    for (;;) {
        const size_t have = bytes.size();
        bytes.resize(have + STEP);
        const ssize_t got = read(fd, bytes.data() + have, STEP);
        // Shrinks back to what really arrived; an error or the end adds nothing, so a retry starts
        // at the same place.
        bytes.resize(have + (got > 0 ? size_t(got) : 0));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return refuse(problem, system_says("cannot be read"));
        if (got == 0)
            return true;
        // A file of exactly limit bytes passes. On refusal bytes still holds what was read, up to
        // one STEP over the limit.
        if (bytes.size() > limit)
            return too_large(problem, limit);
    }
}

bool regular_or_absent(const std::string &path, std::string &problem)
{
    struct stat info;
    if (stat(path.c_str(), &info) == 0)
        return S_ISREG(info.st_mode) || refuse(problem, not_regular(info.st_mode));
    // ENOENT also comes when a folder in the path is missing, so true does not promise that the
    // file can be created.
    return errno == ENOENT || refuse(problem, system_says("cannot be looked at"));
}

// path opened for reading if it is a regular file: its descriptor and
// state, or -1 with the reason.
static int open_regular(const std::string &path, struct stat &info, std::string &problem)
{
    // Looking first means that a FIFO or device already at path is refused without being opened.
    if (stat(path.c_str(), &info) != 0)
        return refuse(problem, system_says("cannot be opened")), -1;
    if (!S_ISREG(info.st_mode))
        return refuse(problem, not_regular(info.st_mode)), -1;
    // Not blocking: should a FIFO take the file's place after the look above, the open still returns.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return refuse(problem, system_says("cannot be opened")), -1;
    // The path may have changed hands since stat, so the descriptor itself is examined; info then
    // describes the file really opened.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        return fd;
    // The reason is worded before close, which could overwrite errno.
    refuse(problem, S_ISREG(info.st_mode) ? system_says("cannot be examined") : not_regular(info.st_mode));
    close(fd);
    return -1;
}

int open_regular_file(const std::string &path, std::string &problem, struct stat *info)
{
    struct stat own;
    struct stat &state = info ? *info : own;
    const int fd = open_regular(path, state, problem);
    if (fd < 0)
        return -1;
    // O_NONBLOCK was only needed for the open; the other status flags are kept as they are.
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != -1)
        return fd;
    refuse(problem, system_says("cannot be opened"));
    close(fd);
    return -1;
}

int read_regular_file_open(const std::string &path, size_t limit, std::vector<uint8_t> &bytes,
                           std::string &problem)
{
    struct stat info;
    const int fd = open_regular(path, info, problem);
    if (fd < 0)
        return -1;
    // A stated size over the limit is refused without reading a byte. On success the descriptor is
    // left at the end of the file.
    if (uint64_t(info.st_size) <= limit ? read_capped(fd, limit, bytes, problem) : too_large(problem, limit))
        return fd;
    close(fd);
    return -1;
}

bool read_open_file(int fd, size_t limit, std::vector<uint8_t> &bytes, std::string &problem)
{
    // The offset may be anywhere, for example at the end after read_regular_file_open, so it is
    // rewound first.
    if (lseek(fd, 0, SEEK_SET) != 0)
        return refuse(problem, system_says("cannot be read"));
    return read_capped(fd, limit, bytes, problem);
}

bool read_regular_file(const std::string &path, size_t limit, std::vector<uint8_t> &bytes, std::string &problem)
{
    const int fd = read_regular_file_open(path, limit, bytes, problem);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// Anonymous memory is given by the page, zeroed only as it is first written.
static bool map_more(file_image &image, size_t want)
{
    // Growing may move the block, so pointers into image.bytes do not outlive this call. If it
    // fails, the old mapping and the fields stay as they were, and release_file_image can still
    // unmap it.
    void *at = image.mapped ? mremap(image.bytes, image.mapped, want, MREMAP_MAYMOVE)
                            : mmap(nullptr, want, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED)
        return false;
    image.bytes = static_cast<uint8_t *>(at);
    image.mapped = want;
    return true;
}

// The stated size plus a step, so that a file which grew since is still read to its end.
static bool read_image_capped(int fd, size_t stated, size_t limit, file_image &image, std::string &problem)
{
    constexpr size_t STEP = size_t(1) << 16;  // room beyond the stated size, and the growth step after it
    for (;;) {
        // A stated size of 100000 maps 165536 bytes, so an unchanged file reaches its end without
        // growing the block. If the file fills them, the next size is 331072. Growing as soon as
        // the block is full also keeps the read's length above zero, so a result of 0 can only
        // mean the end.
        if (image.size == image.mapped && !map_more(image, std::max(stated + STEP, image.mapped * 2)))
            return refuse(problem, system_says("cannot be read into memory"));
        const ssize_t got = read(fd, image.bytes + image.size, image.mapped - image.size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return refuse(problem, system_says("cannot be read"));
        if (got == 0)
            return true;
        image.size += size_t(got);
        if (image.size > limit)
            return too_large(problem, limit);
    }
}

bool read_file_image(const std::string &path, size_t limit, file_image &image, std::string &problem)
{
    // Frees what an earlier read left, so image must be freshly initialised or filled by this
    // function, and old pointers into it end here.
    release_file_image(image);
    struct stat info;
    const int fd = open_regular(path, info, problem);
    if (fd < 0)
        return false;
    const bool read = uint64_t(info.st_size) <= limit ? read_image_capped(fd, size_t(info.st_size), limit, image, problem)
                                                      : too_large(problem, limit);
    close(fd);
    // A failed read may have mapped memory already; the caller gets an empty image back.
    if (!read)
        release_file_image(image);
    return read;
}

void give_back_before(file_image &image, const uint8_t *at)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // Rounds down to a page boundary, so the page holding at stays: with 4096-byte pages, offset
    // 10000 gives 8192.
    const size_t whole = size_t(at - image.bytes) / page * page;
    // Nothing is done when no further whole page has been passed, so given_back only grows while
    // the image lives.
    if (whole <= image.given_back || whole > image.mapped)
        return;
    madvise(image.bytes + image.given_back, whole - image.given_back, MADV_DONTNEED);
    image.given_back = whole;
}

void release_file_image(file_image &image)
{
    if (image.mapped)
        munmap(image.bytes, image.mapped);
    // Resetting the fields makes a second release do nothing, since mapped is then 0.
    image = file_image{};
}
