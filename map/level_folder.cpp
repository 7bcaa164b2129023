#include "map/level_folder.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <memory>

#include "map/level_file.h"
#include "map/map_path.h"

namespace {

// The topmost visible layer that is not empty at the cell, as the radar shows it.
uint32_t tile_seen(const level &lv, uint32_t at)
{
    for (int layer = int(lv.layers.size()) - 1; layer >= 0; --layer) {
        const cell_t cell = lv.layers[layer].cells[at];
        if (!lv.layers[layer].hidden && !cell_empty(cell))
            return uint32_t(tile_of(cell));
    }
    return PICTURE_NOTHING;
}

// A file as the last look found it: the same file unchanged is not read again.
struct file_stamp {
    dev_t device;
    ino_t inode;
    off_t size;
    struct timespec changed;
    bool operator==(const file_stamp &o) const
    {
        return device == o.device && inode == o.inode && size == o.size && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

struct file_seen {
    file_stamp stamp;
    bool loads;            // it loads as a level
    folder_level listed;   // what it is listed as, when it loads
};
using files_seen = std::map<std::string, file_seen>;  // by path

bool regular_file(const std::string &path, file_stamp &stamp)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    stamp = {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    return true;
}

// Read as far as it takes to know whether it loads, and its picture made.
file_seen look_at(const std::string &path, const std::string &name, const file_stamp &stamp)
{
    file_seen seen{stamp, false, {}};
    level lv;
    if (read_level_file(path.c_str(), lv) != map_read_result::ok)
        return seen;
    seen.loads = true;
    seen.listed = {name, path, lv.width, lv.height, int(lv.layers.size()), picture_of(lv)};
    return seen;
}

// The names in the folder worth reading, at most FOLDER_FILES_LOOKED_AT.
std::vector<std::string> candidate_names(const std::string &folder, bool &cut_short)
{
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
    if (!dir)
        return names;
    int looked_at = 0;
    while (const dirent *entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.' || kept_beside_a_level(name))
            continue;
        if (++looked_at > FOLDER_FILES_LOOKED_AT) {
            cut_short = true;
            break;
        }
        names.push_back(name);
    }
    return names;
}

}  // namespace

level_picture picture_of(const level &lv)
{
    level_picture p;
    const int span = std::max(lv.width, lv.height);
    if (span <= 0 || lv.layers.empty())
        return p;
    p.w = std::max(1, int((long long)lv.width * LEVEL_PICTURE_PX / span));
    p.h = std::max(1, int((long long)lv.height * LEVEL_PICTURE_PX / span));
    p.tiles.resize(size_t(p.w) * size_t(p.h));
    for (int y = 0; y < p.h; ++y) {
        const int cy = std::min(lv.height - 1, int((long long)y * span / LEVEL_PICTURE_PX));
        for (int x = 0; x < p.w; ++x) {
            const int cx = std::min(lv.width - 1, int((long long)x * span / LEVEL_PICTURE_PX));
            p.tiles[size_t(y) * size_t(p.w) + size_t(x)] = tile_seen(lv, cell_index(lv, cx, cy));
        }
    }
    return p;
}

std::string folder_of(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string name_in_folder(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool listed_before(const std::string &a, const std::string &b)
{
    const int folded = strcasecmp(a.c_str(), b.c_str());
    return folded != 0 ? folded < 0 : a < b;
}

// The files the last look found, so that a look again reads only what changed.
static files_seen last_seen;

folder_levels levels_in_folder(const std::string &folder)
{
    folder_levels found;
    std::vector<std::string> names = candidate_names(folder, found.cut_short);
    std::sort(names.begin(), names.end(), listed_before);
    files_seen seen_now;
    for (const std::string &name : names) {
        const std::string path = folder + name;
        file_stamp stamp;
        if (!regular_file(path, stamp))
            continue;
        const auto before = last_seen.find(path);
        file_seen seen = before != last_seen.end() && before->second.stamp == stamp ? std::move(before->second)
                                                                                    : look_at(path, name, stamp);
        if (seen.loads)
            found.levels.push_back(seen.listed);
        seen_now[path] = std::move(seen);
    }
    last_seen = std::move(seen_now);
    return found;
}
