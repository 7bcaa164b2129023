#include "tools/tessarn_map/info.h"

#include <cstdio>
#include <map>

#include "map/map_check.h"
#include "tools/tessarn_map/tool_args.h"

const char INFO_HELP[] =
    "usage: tessarn-map info FILE\n"
    "Tells whether the editor would load FILE and, if not, why; shows its size,\n"
    "its version with the bytes that hold it, and how many cells use each tile.\n"
    "Exit code 0 if the editor loads the file, 1 if not.\n";

static std::string version_text(const map_file_facts &facts)
{
    char text[64];
    const uint8_t *b = facts.version_bytes;
    std::snprintf(text, sizeof text, "%.7g (bytes %02x %02x %02x %02x)", facts.version, b[0], b[1], b[2], b[3]);
    return text;
}

static std::string verdict_text(const map_file_facts &facts)
{
    switch (facts.verdict) {
    case map_read_result::ok:
        if (facts.size > MAP_RECORD_SIZE)
            return "loads in the editor, which reads its first " + std::to_string(MAP_RECORD_SIZE) +
                   " bytes and ignores the rest";
        return "loads in the editor";
    case map_read_result::too_short:
        return "does not load in the editor: it is " + std::to_string(facts.size) +
               " bytes long and a map file needs " + std::to_string(MAP_RECORD_SIZE);
    case map_read_result::bad_version:
        return "does not load in the editor: its version " + version_text(facts) +
               " is neither 0.58 (bytes e1 7a 14 3f) nor from 0.55 up to below 0.56";
    case map_read_result::missing:
        break;
    }
    return "cannot be read";
}

static void print_tile_counts(const uint16_t *cells, bool loadable)
{
    std::map<int, int> counts;
    for (int i = 0; i < MAP_CELLS; ++i)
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
    map_cells_t cells(MAP_CELLS);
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

bool load_map_file(const std::string &path, map_cells_t &cells, std::string &error)
{
    cells.assign(MAP_CELLS, 0);
    const map_file_facts facts = check_map_file(path.c_str(), cells.data());
    if (facts.verdict == map_read_result::ok)
        return true;
    error = facts.size < 0 ? "cannot open " + path : path + " " + verdict_text(facts);
    return false;
}
