/*
 * Turns the argument list into a command_line and answers the requests that need no editor.
 * parse_command_line matches options against the OPTIONS table, whose rows give the request and
 * the reader of a value, and stops at the first argument it cannot take. A request to edit a named
 * file then passes map_file_checked, which may turn it into bad_file. answer_without_editing
 * prints the answer and gives its exit code, or -1 to go on editing.
 */
#include "app/command_line.h"

#include <cstdio>
#include <cstring>

#include "app/app_shell.h"
#include "io/printable_text.h"
#include "io/regular_file.h"
#include "map/editor_state.h"
#include "view/screen_scale.h"

namespace {

// An option's value, taken into the line; false when it is not one the option takes.
using value_reader = bool (*)(const char *value, command_line &line);

struct option_row {
    const char *name;
    run_request request;
    value_reader read_value;  // null for an option without a value
    const char *value_form;   // what the value may be, for the message
};

bool read_scale(const char *value, command_line &line)
{
    if (std::strcmp(value, "auto") == 0) {
        line.scale = SCALE_AUTO;
        return true;
    }
    // The first character is tested before the second, so an empty value is refused without
    // reading past its end. "3" passes and gives 3; "12" fails on its second character.
    if (value[0] < '1' || value[0] > '0' + MAX_FRAME_SCALE || value[1] != '\0')
        return false;
    line.scale = value[0] - '0';
    return true;
}

// The range in the --scale text is written out, as in usage_text, while read_scale takes its limit
// from MAX_FRAME_SCALE; a new limit must go into both texts too.
const option_row OPTIONS[] = {
    {"--help", run_request::help, nullptr, nullptr},
    {"-h", run_request::help, nullptr, nullptr},
    {"--version", run_request::version, nullptr, nullptr},
    {"--scale", run_request::edit, read_scale, "a whole number from 1 to 4, or auto"},
};

// Starts from a fresh command_line, so no file or scale read before the bad argument is passed on.
command_line refused(const std::string &problem)
{
    command_line line;
    line.request = run_request::usage_error;
    line.problem = problem;
    return line;
}

const option_row *find_option(const char *arg)
{
    for (const option_row &row : OPTIONS)
        if (std::strcmp(arg, row.name) == 0)
            return &row;
    return nullptr;
}

// "-" alone and everything after "--" are names of files, never options.
bool looks_like_option(const char *arg, bool options_ended)
{
    return !options_ended && arg[0] == '-' && arg[1] != '\0';
}

}  // namespace

// The file is looked at before anything is made beside it: a device or a
// folder named as the map would have its journal and copy put next to it.
static command_line map_file_checked(command_line line)
{
    std::string problem;
    if (line.request != run_request::edit || line.map_file.empty() || regular_or_absent(line.map_file, problem))
        return line;
    line.request = run_request::bad_file;
    line.problem = escaped(line.map_file) + " " + problem + "; a map file must be a regular file, or not exist yet";
    return line;
}

command_line parse_command_line(int argc, const char *const *argv)
{
    command_line line;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        // Only the first "--" ends the options; a second one is taken as a file's name.
        if (!options_ended && std::strcmp(arg, "--") == 0) {
            options_ended = true;
        } else if (looks_like_option(arg, options_ended)) {
            const option_row *row = find_option(arg);
            if (!row)
                return refused(std::string("unknown option ") + arg);
            if (row->read_value) {
                // The next argument is the value whatever it looks like, so "--scale --help" is
                // refused as a bad value. Moving i here also keeps the loop from taking the value
                // as a file.
                if (++i == argc)
                    return refused(std::string(arg) + " needs a value: " + row->value_form);
                if (!row->read_value(argv[i], line))
                    return refused(std::string(arg) + " " + argv[i] + ": the value must be " + row->value_form);
            }
            // The first request other than edit stands: "--version --help" prints the version.
            // Later arguments are still checked, so an unknown option after --help is a usage
            // error.
            if (line.request == run_request::edit)
                line.request = row->request;
        } else if (!line.map_file.empty()) {
            return refused("only one map file can be named");
        } else if (arg[0] == '\0') {
            // An empty map_file means that none was named, so an empty name could not be told from
            // no name.
            return refused("the map file's name is empty");
        } else {
            line.map_file = arg;
        }
    }
    return map_file_checked(line);
}

const char *usage_text()
{
    return "usage: tessarn [FILE]\n"
           "       tessarn --help | --version\n"
           "       tessarn --scale N|auto [FILE]\n"
           "Edits the map FILE (vexa00.map when none is named), drawn with the\n"
           "tile.dat in FILE's folder, else the current folder's, else the program's\n"
           "own (with no FILE, the current folder's); the editor's art is the current\n"
           "folder's tesar.dat, else the program's own.\n"
           "--scale N shows every pixel as an N x N block (N from 1 to 4); auto\n"
           "takes the largest N that fits the screen.\n";
}

int answer_without_editing(const command_line &line)
{
    switch (line.request) {
    case run_request::edit:
        return -1;
    case run_request::help:
        std::fputs(usage_text(), stdout);
        return 0;
    case run_request::version:
        std::printf("TESSARN-16BIT %.2f\n", double(EDITOR_VERSION));
        return 0;
    case run_request::usage_error:
        std::fprintf(stderr, "tessarn: %s\n%s", line.problem.c_str(), usage_text());
        return EXIT_USAGE;
    case run_request::bad_file:
        std::fprintf(stderr, "tessarn: %s\n", line.problem.c_str());
        return EXIT_USAGE;
    }
    return EXIT_USAGE;
}
