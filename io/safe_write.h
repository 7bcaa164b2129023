// Replacing a file whole or not at all: the new bytes go to a fresh hidden
// file beside the target, which is synced and then renamed over it. Plain
// C++, used for every file the editor and tessarn-map write.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

// Writes size bytes to path. If path is a symbolic link, the file it
// leads to is replaced, in its own folder, and the link stays; a dangling
// link names the file to create. The new file takes the old one's mode and,
// where allowed, its owner. Every step that can fail, the folder's sync
// included, comes before the rename: true means the new file is in place,
// false (with error naming path, the step and the system's reason) that the
// old one is untouched and no temporary file is left. A FIFO, device or
// folder at path is refused without being opened. Temporary files that
// saves of processes no longer running left beside the target are removed.
bool safe_write(const std::string &path, const void *bytes, size_t size, std::string &error);

// Removes the temporary files that writes of processes no longer running
// left beside each of paths (all in one folder), as a write to one of them
// would; a running process's stay.
void remove_stale_temps_beside(const std::vector<std::string> &paths);

// Whether safe_write could replace path, checked as it checks before it
// writes a byte (what is at path and its links, the folder it goes in), so
// that a command writing several files can refuse before writing any.
// False with the same error safe_write would give.
bool safe_write_allowed(const std::string &path, std::string &error);

// The same replacement for a file made in pieces, so a file larger than
// memory never sits whole in it: nothing changes at path until
// safe_stream_finish renames the finished file in.
struct safe_stream {
    std::string path;             // as given, for the messages
    std::string target;           // the file path leads to, which the new one replaces
    std::string temp_path;        // the hidden file beside target the bytes go to
    int fd = -1, folder_fd = -1;  // the temp file and target's folder, open while the stream is
    bool replaces = false;        // a file is at target, whose mode and owner the new one takes
    struct stat old {};
    std::vector<uint8_t> pending; // bytes not yet written, gathered to write in large pieces
    uint64_t flushed = 0;         // bytes written to the temp file so far
    std::string error;            // the first failure; once set, writes do nothing
};

// Checks path as safe_write does and creates the temp file beside it.
// False with error set (and nothing left behind) if either fails.
bool safe_stream_open(safe_stream &stream, const std::string &path, std::string &error);
// Adds bytes at the end. A failure is kept and reported by safe_stream_finish.
void safe_stream_write(safe_stream &stream, const void *bytes, size_t size);
// Replaces size bytes from offset, all within what was already written:
// a count at the start that is known only at the end.
void safe_stream_rewrite(safe_stream &stream, uint64_t offset, const void *bytes, size_t size);
// Syncs the new file and renames it over path; false with error set (the
// old file untouched, the temp file removed) if any step failed.
bool safe_stream_finish(safe_stream &stream, std::string &error);
// Gives the new file up: the temp file is removed and path is as it was.
void safe_stream_abandon(safe_stream &stream);

// What a caller may add to a safe write, both run just before the rename.
struct safe_write_extras {
    // If set, the new file stays open and locked (flock, exclusive) and
    // its descriptor lands here once it is in place, so that the caller can
    // append to it and no other process sees it unlocked; -1 on failure.
    int *held_fd = nullptr;
    // A step of the caller's own on the file about to be replaced (the
    // target, links followed); false, with error set, refuses the rename.
    std::function<bool(const std::string &target, std::string &error)> before_rename;
    // The same, also given the path of the new file, whole and synced, so
    // that the step can read what is about to replace the target.
    std::function<bool(const std::string &target, const std::string &new_file, std::string &error)>
        before_rename_new;
};
bool safe_write(const std::string &path, const void *bytes, size_t size, std::string &error,
                const safe_write_extras &extras);
// safe_stream_finish with the same extras.
bool safe_stream_finish(safe_stream &stream, std::string &error, const safe_write_extras &extras);
