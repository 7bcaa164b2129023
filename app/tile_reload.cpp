#include "app/tile_reload.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <string>

#include "app/tile_set.h"
#include "io/printable_text.h"
#include "view/readout.h"
#include "view/tile_image.h"

using reload_clock = std::chrono::steady_clock;
constexpr auto LOOK_EVERY = std::chrono::seconds(1);

// What tells one state of the file from another.
struct file_signature {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
};

struct load_result {
    tile_set tiles;            // the new tiles, usable, or with null data
    std::string problem;       // why not, when null
    file_signature read;       // the file as it was just before it was read
};

static std::string watched;                   // the tile datafile's path; empty while none is watched
static file_signature drawn_from;             // the file the tiles drawn now were read from
static file_signature refused;                // the last file that did not pass, reported once
static reload_clock::time_point next_look;    // when the file is looked at again
static std::future<load_result> loading;      // valid while a load runs

static file_signature signature_of(const std::string &path)
{
    file_signature s;
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return s;
    s = {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    return s;
}

static bool same(const file_signature &a, const file_signature &b)
{
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

// Runs apart from the frame loop; nothing it makes is seen until the loop takes it.
static load_result load_tiles(const std::string &path)
{
    load_result result;
    result.read = signature_of(path);
    result.tiles = load_tile_set(path, result.problem);
    return result;
}

void watch_tile_file(const char *path)
{
    watched = path;
    drawn_from = signature_of(watched);
    next_look = reload_clock::now() + LOOK_EVERY;
}

static void take_tiles(const tile_set &fresh)
{
    use_tile_set(fresh);
    std::printf("%s changed: drawing its %d tiles\n", escaped(watched).c_str(), tile_image_count());
    const std::string sheet = describe_tile_set(watched, fresh);
    if (!sheet.empty())
        std::printf("%s\n", sheet.c_str());
    std::fflush(stdout);
}

static void report_refused(const std::string &problem)
{
    std::printf("%s changed but is not used, the tiles stay as they were: %s\n", escaped(watched).c_str(),
                escaped(problem).c_str());
    std::fflush(stdout);
    show_readout_message(problem);
}

// A file that changed again while it was read is still being written: it is read anew at the next look.
static void finish_load()
{
    load_result result = loading.get();
    if (!same(result.read, signature_of(watched))) {
        if (result.tiles.data)
            unload_datafile(result.tiles.data);
        return;
    }
    if (result.tiles.data) {
        drawn_from = result.read;
        take_tiles(result.tiles);
    } else {
        refused = result.read;
        report_refused(result.problem);
    }
}

void reload_changed_tiles()
{
    if (loading.valid()) {
        if (loading.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            finish_load();
        return;
    }
    const reload_clock::time_point now = reload_clock::now();
    if (watched.empty() || now < next_look)
        return;
    next_look = now + LOOK_EVERY;
    const file_signature seen = signature_of(watched);
    // A file that is gone leaves the tiles as they are; one that comes back is read.
    if (!seen.exists || same(seen, drawn_from) || same(seen, refused))
        return;
    loading = std::async(std::launch::async, load_tiles, watched);
}

void stop_tile_reload()
{
    if (!loading.valid())
        return;
    load_result result = loading.get();
    if (result.tiles.data)
        unload_datafile(result.tiles.data);
}
