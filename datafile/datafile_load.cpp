#include "datafile/datafile_load.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/regular_file.h"
#include "datafile/datafile_scan.h"

static bool write_all(int fd, const uint8_t *bytes, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t put = write(fd, bytes + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += size_t(put);
    }
    return true;
}

// A memory file counts against the file size limit, and writing past it
// would end the process.
static bool within_file_size_limit(size_t size)
{
    rlimit limit;
    return getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || size <= limit.rlim_cur;
}

// The checked bytes in a private memory file, or -1.
static int memory_file(const uint8_t *bytes, size_t size)
{
    if (!within_file_size_limit(size))
        return -1;
    const int fd = memfd_create("checked-datafile", MFD_CLOEXEC);
    if (fd >= 0 && !write_all(fd, bytes, size)) {
        close(fd);
        return -1;
    }
    return fd;
}

static DATAFILE *load_by_descriptor(int fd)
{
    return load_datafile(("/proc/self/fd/" + std::to_string(fd)).c_str());
}

// The loader takes only a file name, so it opens the checked bytes, put in
// a private memory file, by their /proc name: nothing that changes the file
// on disk after the check reaches it. Where no memory file can be made, it
// opens the file that was read, by its descriptor, so at least no other
// file can take the name's place.
DATAFILE *load_scanned_bytes(const uint8_t *bytes, size_t size, int file_fd, std::string &problem)
{
    const int memory_fd = memory_file(bytes, size);
    const int fd = memory_fd >= 0 ? memory_fd : file_fd;
    if (fd < 0) {
        problem = std::string("cannot be passed to the loader: ") + std::strerror(errno);
        return nullptr;
    }
    DATAFILE *data = load_by_descriptor(fd);
    if (memory_fd >= 0)
        close(memory_fd);
    if (!data)
        problem = "passed the check but the library could not load it (out of memory?)";
    return data;
}

static DATAFILE *load_checked(const std::vector<uint8_t> &bytes, int file_fd, std::string &problem)
{
    const datafile_scan scan = scan_datafile(bytes.data(), bytes.size());
    if (!scan.ok) {
        problem = scan.problem;
        return nullptr;
    }
    return load_scanned_bytes(bytes.data(), bytes.size(), file_fd, problem);
}

DATAFILE *load_checked_bytes(const std::vector<uint8_t> &bytes, std::string &problem)
{
    return load_checked(bytes, -1, problem);
}

DATAFILE *load_checked_datafile(const std::string &path, std::string &problem)
{
    std::vector<uint8_t> bytes;
    std::string why;
    const int fd = read_regular_file_open(path, DATAFILE_MAX_BYTES, bytes, why);
    if (fd < 0) {
        problem = path + " " + why;
        return nullptr;
    }
    DATAFILE *data = load_checked(bytes, fd, why);
    close(fd);
    if (!data)
        problem = path + ": " + why;
    return data;
}
