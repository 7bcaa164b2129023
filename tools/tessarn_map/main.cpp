// tessarn-map: makes TESSARN-16BIT levels and takes them to and from other tools.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "map/editor_state.h"
#include "tools/tessarn_map/export.h"
#include "tools/tessarn_map/import.h"
#include "tools/tessarn_map/info.h"
#include "tools/tessarn_map/new_level.h"
#include "tools/tessarn_map/render.h"
#include "tools/tessarn_map/resize.h"
#include "tools/tessarn_map/tiled_extension.h"
#include "tools/tessarn_map/tiles.h"
#include "tools/tessarn_map/tool_args.h"

// Nothing ties this text to the table of commands: a command or option that is added, renamed or
// dropped has to be changed here by hand too. It is printed on request by show_help and handed to
// usage_error when no command could be picked.
static const char TOOL_HELP[] =
    "usage: tessarn-map COMMAND ARGUMENTS\n"
    "       tessarn-map --help | --version\n"
    "Works on TESSARN-16BIT level files (the 20012-byte map file of a plain 100 x 100\n"
    "level, the level record of any other) and tile datafiles outside the editor.\n"
    "\n"
    "commands:\n"
    "  info FILE                                        whether the editor loads FILE, and why not;\n"
    "                                                   its size, layers and objects\n"
    "  new FILE WxH [--layers N] [--tile T]             a level of W x H cells\n"
    "  resize FILE WxH [--at X,Y] [--fill T]            the level's size changed\n"
    "  render FILE OUT.png [--tiles T] [--scale N]      the whole level as a picture, N pixels a cell\n"
    "  export FILE OUT.csv|OUT.tmj|OUT.tmx [--tiles T] [--encoding E] [--layer N|NAME]\n"
    "                                                   the level as CSV or a Tiled JSON or XML map\n"
    "  import IN.csv|IN.tmj|IN.tmx OUT.map [--size WxH [--at X,Y] [--crop X,Y] [--fill N]]\n"
    "                        [--empty N] [--ignore-flips] [--layer NAME]\n"
    "                                                   CSV or a Tiled map to a level file\n"
    "  tiles import IN.png|IN.tsx OUT.dat [--tile W[xH]] [--margin M] [--spacing S]\n"
    "                                                   a tileset image cut into a tile datafile\n"
    "  tiles export IN.dat OUT.png|OUT.tsx [--columns N] the tile datafile as a tileset image\n"
    "  tiles info IN.dat                                what a tile datafile holds for the editor\n"
    "  tiled-extension [--install]                      the Tiled extension that opens and saves levels,\n"
    "                                                   or its copy into Tiled's extension folder\n"
    "\n"
    "tessarn-map COMMAND --help tells more about a command.\n"
    "Exit codes: 0 done, 1 failed (info, tiles info: the editor would not load the file),\n"
    "2 bad command line.\n";

// One row of the table main searches. run gets only the words after the command's name, and what
// it returns becomes the exit code of the tool: "tessarn-map new a.map 400x30" calls run_new with
// "a.map" and "400x30".
struct command {
    const char *name;
    int (*run)(const std::vector<std::string> &args);
};

// The arguments are taken only to fit command::run and are ignored, so "help new" prints the same
// general text as "help".
static int show_help(const std::vector<std::string> &)
{
    // fputs adds no newline, so the text has to end with its own.
    std::fputs(TOOL_HELP, stdout);
    return EXIT_DONE;
}

// The version is the editor's, which the tool is built and released with.
static int show_version(const std::vector<std::string> &)
{
    // Two decimals are printed, so a version with a third one would show rounded.
    std::printf("tessarn-map %.2f\n", double(EDITOR_VERSION));
    return EXIT_DONE;
}

// The commands, and the answers the tool gives in their place, which need no display.
static const command COMMANDS[] = {
    {"info", run_info},
    {"new", run_new},
    {"resize", run_resize},
    {"render", run_render},
    {"export", run_export},
    {"import", run_import},
    {"tiles", run_tiles},
    {"tiled-extension", run_tiled_extension},
    {"--help", show_help},
    {"-h", show_help},
    {"help", show_help},
    {"--version", show_version},
};

// Picks the command by its first word and leaves the rest to it; main itself reads no options.
int main(int argc, char **argv)
{
    // A file size limit then fails a write with a message, and the old file
    // stays, instead of the signal ending the tool with its temp file left.
    std::signal(SIGXFSZ, SIG_IGN);
    // This test has to come before argv[1] is read: with no arguments that entry is a null
    // pointer, from which no string may be made.
    if (argc < 2)
        return usage_error("", "no command given", TOOL_HELP);
    const std::string name = argv[1];
    // With a command and nothing after it argc is 2, both ends are the same, and the command gets
    // an empty list.
    const std::vector<std::string> args(argv + 2, argv + argc);
    // The whole name must match, letter case included: neither "Info" nor "inf" finds info.
    for (const command &c : COMMANDS)
        if (name == c.name)
            return c.run(args);
    // No row matched. The first argument is empty because there is no command whose name the
    // message could carry.
    return usage_error("", "unknown command " + name, TOOL_HELP);
}
