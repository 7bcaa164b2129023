// Replacing a file whole or not at all: the new bytes go to a fresh hidden
// file beside the target, which is synced and then renamed over it. Plain
// C++, used for every file the editor and tessarn-map write.
#pragma once
#include <cstddef>
#include <string>

// Writes size bytes to path. On success returns true. On failure returns
// false with error naming path, the step that failed and the system's
// reason; the old file is then untouched and no temporary file is left,
// except when only the final sync of the folder failed: the new file is
// then in place but may not survive a crash.
bool safe_write(const std::string &path, const void *bytes, size_t size, std::string &error);
