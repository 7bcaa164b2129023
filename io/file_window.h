// A regular file read forward through a window of memory, so that a file of
// hundreds of megabytes is looked through holding only a piece of it, and
// read again at any place later, for a few bytes at a time. Plain C++.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct file_window {
    int fd = -1;
    size_t size = 0;             // the file's size when it was opened, in bytes
    size_t start = 0;            // where in the file bytes[0] lies
    size_t end = 0;              // where in the file the bytes read so far end
    std::vector<uint8_t> bytes;  // the window: [start, end) of the file, and room after it
};

// path opened if it is a regular file of at most limit bytes. False, with
// the reason worded as read_regular_file words it, otherwise.
bool open_file_window(const std::string &path, size_t limit, file_window &file, std::string &problem);

// The n bytes from at, valid until the next call; nullptr if the file ends
// before them or cannot be read. at never goes back before an earlier call's.
const uint8_t *window_bytes(file_window &file, size_t at, size_t n);

// n bytes from at copied into out, wherever the window is; false if the
// file no longer holds them.
bool read_file_bytes(const file_window &file, size_t at, uint8_t *out, size_t n);

// The whole file as it is now, at most limit bytes, as read_regular_file reads it.
bool read_whole_window_file(const file_window &file, size_t limit, std::vector<uint8_t> &bytes,
                            std::string &problem);

// Gives back the window's memory; window_bytes may then start anywhere again.
void empty_window(file_window &file);

void close_file_window(file_window &file);
