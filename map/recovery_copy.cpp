#include "map/recovery_copy.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>

#include "map/editor_state.h"
#include "map/map_path.h"
#include "map/map_record.h"

static uint16_t saved_cells[MAP_CELLS];  // tile numbers as last saved or loaded, map_cells order

void mark_map_saved() { std::memcpy(saved_cells, map_cells, sizeof saved_cells); }

bool map_unsaved() { return std::memcmp(saved_cells, map_cells, sizeof saved_cells) != 0; }

recovery_result keep_unsaved_map()
{
    if (!map_unsaved())
        return recovery_result::nothing_to_keep;
    return write_map_file(recovery_path(), map_cells) ? recovery_result::kept : recovery_result::failed;
}

bool recovery_copy_exists()
{
    struct stat info;
    return stat(recovery_path(), &info) == 0 && S_ISREG(info.st_mode);
}
