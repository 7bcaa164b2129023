// Reading a file that comes from outside: a regular file only, opened so
// that a FIFO or a device put in its place never blocks, and read up to a
// cap that is counted while reading, not taken from a size the file
// claims. Plain C++.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a file of that mode is, for a message, where it is no regular file:
// "a symbolic link" (as lstat tells), "a folder", "a FIFO", "a device", "a socket".
const char *file_kind(mode_t mode);

// All bytes of path, at most limit. False, with the reason in problem
// ("is a FIFO, not a regular file", "cannot be opened: ..."), otherwise.
bool read_regular_file(const std::string &path, size_t limit, std::vector<uint8_t> &bytes, std::string &problem);

// Whether path, links followed, is a regular file or names nothing yet (a
// dangling link names the file to create). False, with the reason in
// problem, for a folder, a FIFO, a device, a socket or a path that cannot
// be looked at.
bool regular_or_absent(const std::string &path, std::string &problem);

// The same, leaving the file open: its descriptor, or -1 with the reason.
// The caller closes it.
int read_regular_file_open(const std::string &path, size_t limit, std::vector<uint8_t> &bytes,
                           std::string &problem);

// All bytes of the open file fd from its start, at most limit, read as above.
bool read_open_file(int fd, size_t limit, std::vector<uint8_t> &bytes, std::string &problem);

// How a file over limit bytes is refused: "is larger than <limit> bytes".
std::string larger_than(size_t limit);

// path opened for reading if it is a regular file, checked as above and then
// made blocking again, for a reader that reads it its own way: the
// descriptor (its state in info when given), or -1 with the reason. The
// caller closes it.
int open_regular_file(const std::string &path, std::string &problem, struct stat *info = nullptr);

// A file's bytes read whole into memory of their own, not zero-filled
// first, whose pages can be given back once they have been used.
struct file_image {
    uint8_t *bytes = nullptr;  // size bytes read, in mapped bytes of private memory
    size_t size = 0;           // bytes read
    size_t mapped = 0;         // bytes of memory held, 0 for none
    size_t given_back = 0;     // bytes from the start whose pages were given back, whole pages
};

// All bytes of path, at most limit, as read_regular_file reads them.
bool read_file_image(const std::string &path, size_t limit, file_image &image, std::string &problem);
// The whole pages before at are given back; reading them again gives zeros.
void give_back_before(file_image &image, const uint8_t *at);
void release_file_image(file_image &image);
