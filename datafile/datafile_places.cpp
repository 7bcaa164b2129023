#include "datafile/datafile_places.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

// Anything under the name, or a name that cannot be looked at, is there for the loader to judge.
static bool is_there(const std::string &path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

// The level's folder, or empty when that is the current folder.
static std::string level_folder(const std::string &level)
{
    const fs::path folder = fs::path(level).parent_path();
    return folder.empty() || folder.lexically_normal() == "." ? std::string() : folder.string();
}

static std::string listed(const std::vector<std::string> &folders)
{
    if (folders.empty())
        return "whose place could not be read";
    std::string list;
    for (const std::string &folder : folders)
        list += (list.empty() ? "" : " or ") + folder;
    return list;
}

// The first place that holds name: the given folders in order ("" the current one), then the program's.
static datafile_place first_holding(const char *name, std::vector<std::string> folders,
                                    const std::vector<std::string> &program_folders)
{
    folders.insert(folders.end(), program_folders.begin(), program_folders.end());
    for (const std::string &folder : folders) {
        const std::string path = folder.empty() ? name : (fs::path(folder) / name).string();
        if (is_there(path))
            return {path, ""};
    }
    return {};
}

datafile_place tiles_place(const std::string &level, const std::vector<std::string> &program_folders)
{
    if (level.empty())
        return {TILES_FILE, ""};
    const std::string beside = level_folder(level);
    std::vector<std::string> folders{""};
    if (!beside.empty())
        folders.insert(folders.begin(), beside);
    datafile_place place = first_holding(TILES_FILE, folders, program_folders);
    if (place.path.empty())
        place.missing = std::string("there is no ") + TILES_FILE +
                        (beside.empty() ? "" : " beside the level (in " + beside + "),") +
                        " in the current folder or in the program's data (" + listed(program_folders) + ")";
    return place;
}

datafile_place editor_art_place(const std::vector<std::string> &program_folders)
{
    datafile_place place = first_holding(EDITOR_ART_FILE, {""}, program_folders);
    if (place.path.empty())
        place.missing = std::string("there is no ") + EDITOR_ART_FILE +
                        " in the current folder or in the program's data (" + listed(program_folders) + ")";
    return place;
}
