/*
 * Finds the Tiled extension script among the program's data folders and either prints its path or
 * copies it into the user's Tiled extension folder. run_tiled_extension looks for the script first
 * in both cases, and the path it finds is what install_extension reads. The copy is written only
 * when the target does not already hold the same bytes.
 */
#include "tools/tessarn_map/tiled_extension.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "io/program_data.h"
#include "io/regular_file.h"
#include "io/safe_write.h"
#include "tools/tessarn_map/tool_args.h"

namespace fs = std::filesystem;

constexpr char EXTENSION_FILE[] = "tiled/tessarn-level.js";  // below the program's data folder
constexpr char TILED_EXTENSIONS[] = "tiled/extensions";      // below the user's config folder, as Tiled looks
// Caps both reads in install_extension, the program's script and the copy already in place.
constexpr size_t EXTENSION_BYTES_MAX = 1u << 20;              // far above the script's size

const char TILED_EXTENSION_HELP[] =
    "usage: tessarn-map tiled-extension [--install]\n"
    "Prints the path of tessarn-level.js, the Tiled extension installed with the\n"
    "program, which makes the level file (.map) a map format of Tiled 1.8: Tiled\n"
    "opens a level with every layer, flip and object, and saves a map as a level as\n"
    "import does, in its windows and on its command line (the format \"tessarn\").\n"
    "Beside a level it opens it takes the tileset tile.tsx, else tile.png cut into\n"
    "40 x 40 tiles, as tiles export writes them; else placeholder tiles, a colour a\n"
    "tile number, and says so.\n"
    "  --install  copies it into Tiled's extension folder, $XDG_CONFIG_HOME/tiled/\n"
    "             extensions (~/.config/tiled/extensions without XDG_CONFIG_HOME),\n"
    "             replacing an older copy; Tiled loads it when it next starts\n";

// The first folder that holds the script wins. On failure path is left at the last place tried, so
// it means something only when this returns true.
static bool find_extension(std::string &path, std::string &error)
{
    std::string places;
    for (const std::string &folder : program_data_folders()) {
        path = folder + "/" + EXTENSION_FILE;
        // Taking the error code keeps is_regular_file from throwing; a place that cannot be
        // examined counts as not having the script, and the search goes on.
        std::error_code unused;
        if (fs::is_regular_file(path, unused))
            return true;
        places += (places.empty() ? "" : ", ") + path;
    }
    // places is empty only when there were no folders to try, and the message then says so instead
    // of ending in an empty list.
    error = "the Tiled extension is not installed with the program: none of " +
            (places.empty() ? std::string("the program's data folders (its place cannot be read)") : places);
    return false;
}

// Where Tiled looks: the XDG config home when it is a whole path, as the
// XDG rules have it, else ~/.config.
static bool tiled_extension_folder(std::string &folder, std::string &error)
{
    // Either variable may be unset, so the null test comes before the look at the first character.
    // XDG_CONFIG_HOME=/data/cfg gives /data/cfg/tiled/extensions, while cfg or an empty value is
    // passed over in favour of HOME.
    const char *config = std::getenv("XDG_CONFIG_HOME");
    const char *home = std::getenv("HOME");
    if (config && config[0] == '/')
        folder = std::string(config) + "/" + TILED_EXTENSIONS;
    else if (home && home[0] == '/')
        folder = std::string(home) + "/.config/" + TILED_EXTENSIONS;
    else
        return error = "neither XDG_CONFIG_HOME nor HOME names a folder from /, so Tiled's is not known", false;
    return true;
}

constexpr char TILED_TAKES_IT[] = "Tiled opens and saves levels (.map, the format \"TESSARN-16BIT level\")";

static int install_extension(const std::string &source)
{
    std::string folder, problem, error;
    std::vector<uint8_t> bytes, old;
    if (!tiled_extension_folder(folder, error))
        return fail("tiled-extension: " + error);
    // The source is read before any folder is made, so a script that cannot be read leaves the
    // user's config folder untouched.
    if (!read_regular_file(source, EXTENSION_BYTES_MAX, bytes, problem))
        return fail("tiled-extension: " + source + " " + problem);
    const std::string target = folder + "/" + fs::path(source).filename().string();
    // A failed read is no error here: whatever the reason, it counts as no older copy and the
    // install goes on, so problem is not reported.
    const bool there = read_regular_file(target, EXTENSION_BYTES_MAX, old, problem);
    // Equal bytes end the run before anything is created or written, so installing twice does no
    // harm.
    if (there && old == bytes) {
        std::printf("%s is this program's extension already: %s\n", target.c_str(), TILED_TAKES_IT);
        return EXIT_DONE;
    }
    std::error_code made;
    fs::create_directories(folder, made);
    // The error code is tested, not the result, because create_directories also returns false when
    // the folder already exists.
    if (made)
        return fail("tiled-extension: " + folder + " cannot be made: " + made.message());
    if (!safe_write(target, bytes.data(), bytes.size(), error))
        return fail("tiled-extension: " + error);
    // there still tells how things stood before the write, which is what separates replaced from
    // installed.
    std::printf("%s %s: from its next start %s\n", there ? "replaced" : "installed", target.c_str(), TILED_TAKES_IT);
    return EXIT_DONE;
}

int run_tiled_extension(const std::vector<std::string> &args)
{
    // No file names and no options with values; --install stands in the last list, as an option
    // without one.
    const command_form form{"tiled-extension", TILED_EXTENSION_HELP, {}, 0, "takes no file", {"--install"}};
    command_line line;
    int code;
    if (!take_command_line(form, args, line, code))
        return code;
    std::string source, error;
    if (!find_extension(source, error))
        return fail("tiled-extension: " + error);
    if (line.options.count("--install"))
        return install_extension(source);
    std::printf("%s\n", source.c_str());
    return EXIT_DONE;
}
