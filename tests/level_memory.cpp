// The peak memory of the editor's level work on a 2048 x 2048 level of 4
// layers, phase by phase, beside what it may take: three times the cells'
// bytes plus the history's budget. The open level, the journal's writer
// with its own copy, whole-layer fills to the budget and their undo, a
// save and the close, as the editor runs them, then a second level opened
// in the same run, left unsaved and opened again; a measurement, run by hand
// (build/tests/level_memory [FOLDER [--burst]]). With --burst the fills
// come faster than the journal's writer takes them, so that its queue
// holds a copy of each.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "map/edit_history.h"
#include "map/journal.h"
#include "map/level_file.h"
#include "map/map_backup.h"
#include "map/map_file.h"
#include "map/map_grid.h"
#include "map/open_level.h"

namespace {

constexpr int SIDE = 2048;
constexpr int LAYERS = 4;
constexpr int FILLS = 12;          // whole-layer fills, past the history's budget
constexpr double MIB = 1 << 20;

// A field of /proc/self/status, in MiB.
double status_mib(const char *field)
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0)
            return std::atof(line.c_str() + line.find(':') + 1) / 1024;
    return 0;
}

// The peak counts from here on (a kernel of 4.0 and later).
void restart_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void report(const char *phase, double floor, double allowed)
{
    const double peak = status_mib("VmHWM:") - floor;
    std::printf("  %-44s peak %7.1f MiB  now %7.1f MiB  %5.2f x the cells, allowed %6.1f\n", phase, peak,
                status_mib("VmRSS:") - floor, peak / (allowed / 4), allowed);
}

level game_level()
{
    level lv = make_level(SIDE, SIDE, LAYERS);
    for (int x = 0; x < SIDE; ++x)
        for (int y = 0; y < SIDE; ++y)
            lv.layers[0].cells[cell_index(lv, x, y)] = tile_cell((x / 16 + y / 16 * 7) % 40);
    level_rebuilt(lv);
    return lv;
}

}  // namespace

int main(int argc, char **argv)
{
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    const bool burst = argc > 2 && std::string(argv[2]) == "--burst";  // every fill at once, faster than any disk
    const std::string path = folder + "/level_memory.level";
    {
        std::string error;
        if (!write_level_file(path, game_level(), error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    const double cells_mib = double(SIDE) * SIDE * LAYERS * sizeof(cell_t) / MIB;
    const double allowed = 3 * cells_mib + double(HISTORY_BYTES) / MIB;
    restart_peak();
    const double floor = status_mib("VmRSS:");
    std::printf("A %d x %d level of %d layers: cells %.0f MiB, history budget %.0f MiB; above a floor of %.1f MiB:\n",
                SIDE, SIDE, LAYERS, cells_mib, double(HISTORY_BYTES) / MIB, floor);

    level_opening opening = open_level(path, true);
    report("opened", floor, allowed);
    settle_kept_work(opening, false);
    sync_journal();
    report("the journal started, its writer's copy made", floor, allowed);
    level &lv = current_level();
    for (int n = 0; n < FILLS; ++n) {
        fill_map(lv, n % LAYERS, 1 + n);
        record_step(lv);
        if (!burst)
            sync_journal();  // one fill a press, written before the next press comes
    }
    sync_journal();
    report("whole layers filled past the history's budget", floor, allowed);
    while (undo_step(lv))
        if (!burst)
            sync_journal();
    sync_journal();
    report("every fill kept taken back", floor, allowed);
    save_level(lv);
    sync_journal();
    report("saved, the journal afresh", floor, allowed);
    close_level(true);
    report("closed", floor, allowed);
    // A second level in the same run, left unsaved and opened again: what a level set aside holds.
    const std::string second = folder + "/level_memory_2.level";
    {
        std::string error;
        write_level_file(second, game_level(), error);
    }
    level_opening other = open_another_level(second, [&] {
        level read;
        read_level_file(second.c_str(), read);
        return read;
    }());
    settle_kept_work(other, false);
    fill_map(current_level(), 1, 1);
    record_step(current_level());
    sync_journal();
    report("a second level opened and filled", floor, allowed);
    close_level(true);
    report("the second set aside unsaved, its journal with it", floor, allowed);
    open_another_level(second, level{});
    sync_journal();
    report("the second taken up again as it was left", floor, allowed);
    close_level(true);
    for (const std::string &kept : {second, second + ".unsaved", second + ".journal"})
        unlink(kept.c_str());
    unlink(path.c_str());
    for (int n = 1; n <= 5; ++n)
        unlink(backup_path(path, n).c_str());
    return 0;
}
