// Replacing a file whole or not at all: the new bytes go to a fresh hidden
// file beside the target, which is synced and then renamed over it. Plain
// C++, used for every file the editor and tessarn-map write.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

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

// What a caller may add to a safe write, both run just before the rename.
struct safe_write_extras {
    // If set, the new file stays open and locked (flock, exclusive) and
    // its descriptor lands here once it is in place, so that the caller can
    // append to it and no other process sees it unlocked; -1 on failure.
    int *held_fd = nullptr;
    // A step of the caller's own on the file about to be replaced (the
    // target, links followed); false, with error set, refuses the rename.
    std::function<bool(const std::string &target, std::string &error)> before_rename;
};
bool safe_write(const std::string &path, const void *bytes, size_t size, std::string &error,
                const safe_write_extras &extras);
