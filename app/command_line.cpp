#include "app/command_line.h"

#include <cstdio>
#include <cstring>

#include "app/app_shell.h"
#include "map/editor_state.h"

namespace {

struct option_row {
    const char *name;
    run_request request;
};

const option_row OPTIONS[] = {
    {"--help", run_request::help},
    {"-h", run_request::help},
    {"--version", run_request::version},
};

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

command_line parse_command_line(int argc, const char *const *argv)
{
    command_line line;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (!options_ended && std::strcmp(arg, "--") == 0) {
            options_ended = true;
        } else if (looks_like_option(arg, options_ended)) {
            const option_row *row = find_option(arg);
            if (!row)
                return refused(std::string("unknown option ") + arg);
            if (line.request == run_request::edit)
                line.request = row->request;
        } else if (!line.map_file.empty()) {
            return refused("only one map file can be named");
        } else if (arg[0] == '\0') {
            return refused("the map file's name is empty");
        } else {
            line.map_file = arg;
        }
    }
    return line;
}

const char *usage_text()
{
    return "usage: tessarn [FILE]\n"
           "       tessarn --help | --version\n"
           "Edits the map FILE (vexa00.map when none is named) with the tiles of\n"
           "tile.dat and the editor's art in tesar.dat, both in the current folder.\n";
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
    }
    return EXIT_USAGE;
}
