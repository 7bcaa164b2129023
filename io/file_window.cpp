/*
 * Serves pieces of an open file from a buffer that slides forward, so a long file need not be in
 * memory whole. window_bytes answers from the buffer and calls refill when the piece runs past its
 * end; start and end are the file offsets of the bytes held. Pieces must be asked for in rising
 * order, as one before start is refused, while read_file_bytes reads at an offset of its own and
 * leaves the window alone.
 */
#include "io/file_window.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io/regular_file.h"

constexpr size_t WINDOW_BYTES = size_t(1) << 20;  // read at a time; the window grows only for a longer piece

bool open_file_window(const std::string &path, size_t limit, file_window &file, std::string &problem)
{
    close_file_window(file);
    struct stat info;
    const int fd = open_regular_file(path, problem, &info);
    if (fd < 0)
        return false;
    if (uint64_t(info.st_size) > limit) {
        problem = larger_than(limit);
        close(fd);
        return false;
    }
    file.fd = fd;
    file.size = size_t(info.st_size);
    return true;
}

static bool read_all_at(int fd, size_t at, uint8_t *out, size_t n)
{
    while (n > 0) {
        const ssize_t got = pread(fd, out, n, off_t(at));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file, reached before n bytes came, and fails like an error.
        if (got <= 0)
            return false;
        out += got, at += size_t(got), n -= size_t(got);
    }
    return true;
}

// Moves the bytes from at to the window's front and reads on behind them
// until n are there, a whole window's worth where the file has it.
static bool refill(file_window &file, size_t at, size_t n)
{
    // With bytes 0 to 1000 held and at 900, the last 100 are kept and reading resumes at 1000.
    const size_t kept = file.end > at ? file.end - at : 0;
    if (kept > 0)
        std::memmove(file.bytes.data(), file.bytes.data() + (at - file.start), kept);
    file.start = at;
    file.end = at + kept;
    if (file.bytes.size() < std::max(n, WINDOW_BYTES))
        file.bytes.resize(std::max(n, WINDOW_BYTES));
    // Capped by the size found at opening, so a window near the file's end asks for no more than
    // is left.
    const size_t want = std::min(file.bytes.size(), file.size - at) - kept;
    if (!read_all_at(file.fd, file.end, file.bytes.data() + kept, want))
        return false;
    file.end += want;
    return true;
}

const uint8_t *window_bytes(file_window &file, size_t at, size_t n)
{
    // n is tested against the size first, so that file.size - n cannot wrap below zero.
    if (file.fd < 0 || at < file.start || n > file.size || at > file.size - n)
        return nullptr;
    if (at + n > file.end && !refill(file, at, n))
        return nullptr;
    // The pointer holds only until the next call that refills, empties or closes the window.
    return file.bytes.data() + (at - file.start);
}

bool read_file_bytes(const file_window &file, size_t at, uint8_t *out, size_t n)
{
    return file.fd >= 0 && read_all_at(file.fd, at, out, n);
}

bool read_whole_window_file(const file_window &file, size_t limit, std::vector<uint8_t> &bytes,
                            std::string &problem)
{
    return read_open_file(file.fd, limit, bytes, problem);
}

void empty_window(file_window &file)
{
    // Swapping with a fresh vector gives the memory back, which clear() would not; the file stays
    // open and can be read from its front again.
    std::vector<uint8_t>().swap(file.bytes);
    file.start = file.end = 0;
}

void close_file_window(file_window &file)
{
    if (file.fd >= 0)
        close(file.fd);
    file = file_window{};
}
