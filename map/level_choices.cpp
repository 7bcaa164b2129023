/*
 * Merges two views of the open level's folder into one list: the levels found there as files and
 * the levels this run holds in memory. A file that matches a level of the run is described from
 * memory, so its size and picture include unsaved changes; run levels left unmatched are added
 * afterwards, and sorting comes last. The other functions vet what is typed for a new level, an
 * empty refusal meaning accepted.
 */
#include "map/level_choices.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "map/map_path.h"
#include "map/open_level.h"

namespace {

folder_level as_listed(const run_level &r)
{
    const level &lv = *r.lv;
    return {name_in_folder(r.path), r.path, lv.width, lv.height, int(lv.layers.size()), picture_of(lv)};
}

}  // namespace

level_choices levels_to_open()
{
    level_choices c;
    c.folder = folder_of(map_path());
    char resolved[PATH_MAX];
    c.where = realpath(c.folder.empty() ? "." : c.folder.c_str(), resolved) ? resolved : c.folder;
    folder_levels found = levels_in_folder(c.folder);
    c.cut_short = found.cut_short;
    std::vector<run_level> run = levels_of_run();
    for (folder_level &f : found.levels) {
        const auto mine =
            std::find_if(run.begin(), run.end(), [&](const run_level &r) { return same_level_file(r.path, f.path); });
        if (mine == run.end()) {
            c.levels.push_back({std::move(f), false, false});
            continue;
        }
        c.levels.push_back({as_listed(*mine), mine->open_now, mine->unsaved});
        // The run may know this file by another path, so the name found in the folder is kept for
        // display and sorting.
        c.levels.back().level.name = f.name;
        run.erase(mine);
    }
    // Matched levels were erased above, so none is listed twice. The open level is added even from
    // another folder; others need a folder part spelled exactly like c.folder.
    for (const run_level &r : run)
        if (r.open_now || folder_of(r.path) == c.folder)
            c.levels.push_back({as_listed(r), r.open_now, r.unsaved});
    std::sort(c.levels.begin(), c.levels.end(),
              [](const level_choice &a, const level_choice &b) { return listed_before(a.level.name, b.level.name); });
    return c;
}

std::string new_level_path(const std::string &name)
{
    // A dot anywhere counts: "cave" becomes "cave.map", while "cave.txt" and ".cave" stay as
    // typed.
    const bool has_ending = name.find('.') != std::string::npos;
    return folder_of(map_path()) + name + (has_ending ? "" : LEVEL_FILE_ENDING);
}

static bool has_control_character(const std::string &name)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 names
    // would be refused.
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
    return std::any_of(name.begin(), name.end(), control);
}

static bool taken(const std::string &path)
{
    struct stat info;
    // lstat does not follow links, so a dangling link counts as taken, as does any failure other
    // than ENOENT.
    return lstat(path.c_str(), &info) == 0 || errno != ENOENT || level_of_run(path);
}

std::string new_level_name_refusal(const std::string &name)
{
    if (name.empty())
        return "type the new level's name";
    if (name.find('/') != std::string::npos)
        return "a name holds no /; levels go in this folder";
    if (has_control_character(name))
        return "a name holds no control characters";
    if (name == "." || name == "..")
        return "that name is the folder's own";
    const std::string path = new_level_path(name);
    const std::string file = name_in_folder(path);
    if (kept_beside_a_level(file))
        return file + " is a name the editor keeps its own files by";
    if (taken(path))
        return file + " exists: pick another name";
    return "";
}

static bool side_allowed(const std::string &digits, long long &side)
{
    const size_t most_digits = std::to_string(LEVEL_SIDE_MAX).size();
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Limiting the digits first keeps std::stoll from overflowing; leading zeros count towards the
    // limit.
    if (digits.empty() || digits.size() > most_digits || !std::all_of(digits.begin(), digits.end(), digit))
        return false;
    side = std::stoll(digits);
    return side >= 1 && side <= LEVEL_SIDE_MAX;
}

std::string new_level_size_refusal(const std::string &width, const std::string &height)
{
    long long w = 0, h = 0;
    const std::string range = " is a number from 1 to " + std::to_string(LEVEL_SIDE_MAX);
    if (!side_allowed(width, w))
        return "the width" + range;
    if (!side_allowed(height, h))
        return "the height" + range;
    return level_size_allowed(w, h) ? "" : "a level holds at most " + std::to_string(LEVEL_CELLS_MAX) + " cells";
}
