/*
 * Turns a command's arguments into files and options, and gives the commands one way to report
 * mistakes and read files. take_command_line is the entry: it parses, then settles help and the
 * file count, and hands back an exit code when the command should stop. Error messages go through
 * print_message, which escapes them for the terminal.
 */
#include "tools/tessarn_map/tool_args.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "io/regular_file.h"
#include "io/printable_text.h"

bool parse_command_line(const std::vector<std::string> &args, const std::vector<std::string> &known_options,
                        command_line &line, std::string &error, const std::vector<std::string> &known_flags)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // Only noted here; parsing goes on, so an unknown option after --help is still an error.
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (std::find(known_flags.begin(), known_flags.end(), arg) != known_flags.end()) {
            line.options[arg] = "";
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is too short for this branch and counts as a file name.
            if (std::find(known_options.begin(), known_options.end(), arg) == known_options.end()) {
                error = "unknown option " + arg;
                return false;
            }
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like, even if it starts with a dash. An
            // option given twice keeps its last value.
            line.options[arg] = args[++i];
        } else {
            line.files.push_back(arg);
        }
    }
    return true;
}

bool take_command_line(const command_form &form, const std::vector<std::string> &args, command_line &line,
                       int &exit_code)
{
    std::string error;
    if (!parse_command_line(args, form.options, line, error, form.flags)) {
        exit_code = usage_error(form.name, error, form.help);
        return false;
    }
    // Comes before the file count, so --help works without any file.
    if (line.help) {
        std::fputs(form.help, stdout);
        exit_code = EXIT_DONE;
        return false;
    }
    if (line.files.size() != form.files) {
        exit_code = usage_error(form.name, form.files_wanted, form.help);
        return false;
    }
    return true;
}

// Messages quote file names and input, so whatever they hold reaches the terminal escaped.
static void print_message(const std::string &message)
{
    // The line end is added after escaping, so it stays a real one.
    const std::string line = "tessarn-map: " + escaped(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

int usage_error(const std::string &command, const std::string &error, const char *help)
{
    print_message(command + (command.empty() ? "" : ": ") + error);
    std::fprintf(stderr, "\n%s", help);
    return EXIT_USAGE;
}

int fail(const std::string &message)
{
    print_message(message);
    return EXIT_FAILED;
}

std::string extension_of(const std::string &path)
{
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "maps.v2/level" has no extension, while
    // "maps/a.TMX" gives ".tmx".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string ext = path.substr(dot);
    // Taken as unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// Leaves text as it was on failure, and puts the path in front of the reason.
bool read_whole_file(const std::string &path, size_t max_bytes, std::string &text, std::string &error)
{
    std::vector<uint8_t> bytes;
    std::string why;
    if (!read_regular_file(path, max_bytes, bytes, why)) {
        error = path + " " + why;
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}
