#include "tools/tessarn_map/info.h"

#include <cstdio>
#include <map>

#include "tools/tessarn_map/map_load.h"

const char INFO_HELP[] =
    "usage: tessarn-map info FILE\n"
    "Tells whether the editor would load FILE and, if not, why; shows its size,\n"
    "its version with the bytes that hold it, and how many cells use each tile.\n"
    "Exit code 0 if the editor loads the file, 1 if not.\n";

static void print_tile_counts(const uint16_t *cells, bool loadable)
{
    std::map<int, int> counts;
    for (int i = 0; i < MAP_RECORD_CELLS; ++i)
        ++counts[cells[i]];
    std::printf("tiles used: %zu different%s\n", counts.size(),
                loadable ? "" : " (as stored; the editor would not load them)");
    for (const auto &[tile, cells_with_it] : counts)
        std::printf("  tile %5d: %5d cells\n", tile, cells_with_it);
}

int run_info(const std::vector<std::string> &args)
{
    const command_form form{"info", INFO_HELP, {}, 1, "give exactly one map file"};
    command_line line;
    int code;
    if (!take_command_line(form, args, line, code))
        return code;

    const std::string &path = line.files[0];
    map_cells_t cells(MAP_RECORD_CELLS);
    const map_file_facts facts = check_map_file(path.c_str(), cells.data());
    if (facts.size < 0)
        return fail("info: cannot open " + path);

    const bool loadable = facts.verdict == map_read_result::ok;
    std::printf("%s: %s\n", path.c_str(), verdict_text(facts).c_str());
    std::printf("size: %lld bytes\n", facts.size);
    if (facts.has_version)
        std::printf("version: %s\n", version_text(facts).c_str());
    if (facts.has_cells)
        print_tile_counts(cells.data(), loadable);
    return loadable ? EXIT_DONE : EXIT_FAILED;
}
