/*
 * Picks the handler for import, export or info by the first argument and returns that handler's
 * result as the exit code. Help goes to stdout and counts as success, while a missing or unknown
 * command is a usage error.
 */
#include "tools/tessarn_map/tiles.h"

#include <cstdio>

#include "tools/tessarn_map/tool_args.h"

const char TILES_HELP[] =
    "usage: tessarn-map tiles import|export|info ARGUMENTS\n"
    "Makes the editor's tile datafile (tile.dat: object n the 40 x 40 image of tile n)\n"
    "from a tileset image, and takes it back out.\n"
    "  tiles import IN.png|IN.tsx OUT.dat [--tile W[xH]] [--margin M] [--spacing S]\n"
    "  tiles export IN.dat OUT.png|OUT.tsx [--columns N]\n"
    "  tiles info IN.dat\n"
    "tessarn-map tiles COMMAND --help tells more.\n";

struct tiles_command {
    const char *name;
    int (*run)(const std::vector<std::string> &args);
};

static const tiles_command TILES_COMMANDS[] = {
    {"import", run_tiles_import},
    {"export", run_tiles_export},
    {"info", run_tiles_info},
};

int run_tiles(const std::vector<std::string> &args)
{
    // Has to come first, since the tests below read args[0].
    if (args.empty())
        return usage_error("tiles", "say import, export or info", TILES_HELP);
    if (args[0] == "--help" || args[0] == "-h") {
        std::fputs(TILES_HELP, stdout);
        return EXIT_DONE;
    }
    // The handler gets the arguments without the command's own name: "info", "a.dat" reaches
    // run_tiles_info as "a.dat" alone.
    for (const tiles_command &c : TILES_COMMANDS)
        if (args[0] == c.name)
            return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
    return usage_error("tiles", "unknown tiles command " + args[0], TILES_HELP);
}
