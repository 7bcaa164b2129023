// Saves changing maps into a folder until it is killed: every cell of the
// map saved n-th after the one found there holds that map's generation,
// so a test can tell each saved state apart.
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "map/editor_state.h"
#include "map/map_record.h"
#include "tests/level_access.h"

int main(int argc, char **argv)
{
    if (argc != 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: save_loop FOLDER\n");
        return 2;
    }
    std::vector<uint16_t> cells(MAP_CELLS, 0);
    read_map_file(MAP_FILE_NAME, cells.data());
    for (uint16_t generation = uint16_t(cells[0] + 1);; ++generation) {
        std::fill(cells.begin(), cells.end(), generation);
        if (!write_map_file(MAP_FILE_NAME, cells.data()))
            return 1;
    }
}
