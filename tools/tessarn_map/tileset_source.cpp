/*
 * Ties a datafile to the tileset it was cut from, and tells whether that source is unchanged by
 * comparing sizes and CRC-32 values. An import stores the source's path relative to the datafile
 * together with its hashes; a later lookup joins the path again and hashes the files anew.
 */
#include "tools/tessarn_map/tileset_source.h"

#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "io/regular_file.h"
#include "tools/tessarn_map/tsx_read.h"

namespace fs = std::filesystem;

constexpr size_t HASH_STEP = size_t(1) << 20;  // bytes read at a time

static fs::path folder_of(const std::string &file) { return fs::absolute(fs::path(file)).lexically_normal().parent_path(); }

std::string path_from_folder_of(const std::string &from, const std::string &target)
{
    const fs::path whole = fs::absolute(fs::path(target)).lexically_normal();
    // Works on the text of the paths and does not follow symbolic links. The result is empty when
    // no relative path exists, and the absolute one is used then.
    const fs::path relative = whole.lexically_relative(folder_of(from));
    return relative.empty() ? whole.string() : relative.string();
}

std::string beside(const std::string &file, const std::string &name)
{
    const size_t slash = file.find_last_of('/');
    // An absolute name stands by itself, and a file without a slash has no folder to put before
    // it.
    if (name.empty() || name[0] == '/' || slash == std::string::npos)
        return name;
    return file.substr(0, slash + 1) + name;
}

// error must be empty on entry, since the result is read from it at the end.
bool hash_file(const std::string &path, file_hash &hash, std::string &error)
{
    std::string problem;
    const int fd = open_regular_file(path, problem);
    if (fd < 0) {
        error = path + " " + problem;
        return false;
    }
    std::vector<uint8_t> buffer(HASH_STEP);
    hash = file_hash{};
    uLong crc = crc32_z(0, nullptr, 0);
    for (;;) {
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        // A signal broke off the read before any data came, so it is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = path + " cannot be read: " + std::strerror(errno);
        if (got <= 0)
            break;
        // Carrying crc from step to step gives the same value as hashing the file in one piece.
        crc = crc32_z(crc, buffer.data(), size_t(got));
        hash.bytes += uint64_t(got);
    }
    close(fd);
    hash.crc32 = uint32_t(crc);
    return error.empty();
}

static bool same_file_as_cut(const std::string &path, const file_hash &kept, std::string &why)
{
    file_hash now;
    std::string error;
    if (!hash_file(path, now, error))
        why = error;
    else if (!(now == kept))
        why = path + " has changed since the tiles were cut from it";
    return why.empty();
}

tileset_source find_tileset_source(const std::string &datafile, const tileset_record &record)
{
    tileset_source found;
    found.path = beside(datafile, record.source);
    if (!same_file_as_cut(found.path, record.source_hash, found.why_not))
        return found;
    // The .tsx is known to be unchanged by now, so the image it names is the one whose hash was
    // recorded.
    if (record.kind == tileset_kind::tsx) {
        tsx_tileset tileset;
        std::string error;
        if (!read_tsx(found.path, tileset, error)) {
            found.why_not = error;
            return found;
        }
        if (!same_file_as_cut(beside(found.path, tileset.image), record.image_hash, found.why_not))
            return found;
    }
    found.unchanged = true;
    return found;
}
