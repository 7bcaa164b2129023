// What every command shares: exit codes, the command line of one command
// and whole-file reads.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>


constexpr int EXIT_DONE = 0;    // the command did its work (info: the file loads)
constexpr int EXIT_FAILED = 1;  // bad input or a file that cannot be read or written
constexpr int EXIT_USAGE = 2;   // a command line the tool does not understand

constexpr int TILE_MAX = 65535;      // highest tile number a cell holds

struct command_line {
    std::vector<std::string> files;              // positional arguments in order
    std::map<std::string, std::string> options;  // "--tiles" -> value; a flag given -> ""
    bool help = false;
};

// Splits args into files, the given options (each takes a value) and the
// given flags (none does). On a bad line returns false with the reason in error.
bool parse_command_line(const std::vector<std::string> &args, const std::vector<std::string> &known_options,
                        command_line &line, std::string &error, const std::vector<std::string> &known_flags = {});

// What a command takes on its command line.
struct command_form {
    const char *name;                  // "info", "render", ...
    const char *help;                  // shown for --help and after a mistake
    std::vector<std::string> options;  // options that take a value
    size_t files;                      // how many file names it needs
    const char *files_wanted;          // the mistake's text when the count is off
    std::vector<std::string> flags = {};  // options that take no value
};

// Reads a command's line into line. Returns false when the command should
// end at once (help shown, or a usage error) with exit_code set.
bool take_command_line(const command_form &form, const std::vector<std::string> &args, command_line &line,
                       int &exit_code);

// Prints "tessarn-map: <command>: <error>" and the command's help to stderr.
int usage_error(const std::string &command, const std::string &error, const char *help);
// Prints "tessarn-map: <message>" to stderr and returns EXIT_FAILED.
int fail(const std::string &message);


// Lower-case extension with its dot, "" if none.
std::string extension_of(const std::string &path);
// The whole file, or false if it is no regular file (a FIFO, a folder, a
// device: never opened so that it could block), cannot be read, or holds
// more than max_bytes, counted as it is read.
bool read_whole_file(const std::string &path, size_t max_bytes, std::string &text, std::string &error);
