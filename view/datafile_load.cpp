#include "view/datafile_load.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "view/datafile_scan.h"

static bool write_all(int fd, const std::vector<uint8_t> &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += size_t(put);
    }
    return true;
}

// The loader takes only a file name, so the checked bytes go into a
// private memory file that it opens by its /proc name: nothing that
// changes the file on disk after the check can reach the loader.
static DATAFILE *load_from_memory(const std::vector<uint8_t> &bytes, std::string &problem)
{
    const int fd = memfd_create("checked-datafile", MFD_CLOEXEC);
    if (fd < 0 || !write_all(fd, bytes)) {
        problem = std::string("cannot be passed to the loader: ") + std::strerror(errno);
        if (fd >= 0)
            close(fd);
        return nullptr;
    }
    DATAFILE *data = load_datafile(("/proc/self/fd/" + std::to_string(fd)).c_str());
    close(fd);
    if (!data)
        problem = "passed the check but the library could not load it (out of memory?)";
    return data;
}

DATAFILE *load_checked_bytes(const std::vector<uint8_t> &bytes, std::string &problem)
{
    const datafile_scan scan = scan_datafile(bytes.data(), bytes.size());
    if (!scan.ok) {
        problem = scan.problem;
        return nullptr;
    }
    return load_from_memory(bytes, problem);
}

DATAFILE *load_checked_datafile(const std::string &path, std::string &problem)
{
    std::vector<uint8_t> bytes;
    std::string why;
    if (!read_datafile_file(path, bytes, why)) {
        problem = path + " " + why;
        return nullptr;
    }
    DATAFILE *data = load_checked_bytes(bytes, why);
    if (!data)
        problem = path + ": " + why;
    return data;
}
