#include "map/recovery_copy.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>

#include "map/editor_state.h"
#include "map/journal.h"
#include "map/map_path.h"
#include "map/map_record.h"
#include "io/safe_write.h"
#include "io/same_file.h"

static uint16_t saved_cells[MAP_CELLS];  // tile numbers as last saved or loaded, map_cells order

void mark_cells_saved(const uint16_t *cells)
{
    std::memcpy(saved_cells, cells, sizeof saved_cells);
    journal_saved(saved_cells);
}

void mark_map_saved() { mark_cells_saved(map_cells); }

bool map_unsaved() { return std::memcmp(saved_cells, map_cells, sizeof saved_cells) != 0; }

// A copy whose name leads to the map file itself would replace the map
// the user last saved, which an ending run never writes.
static bool not_the_map(const std::string &target, std::string &why)
{
    if (!same_file(target, map_path()))
        return true;
    why = std::string("cannot keep the changes in ") + recovery_path() + ", which leads to " + map_path() +
          ": it is the map file itself";
    return false;
}

recovery_result keep_unsaved_map(std::string &reason)
{
    if (!map_unsaved())
        return recovery_result::nothing_to_keep;
    const map_record rec = encode_map_record(map_cells);
    safe_write_extras extras;
    extras.before_rename = not_the_map;
    return safe_write(recovery_path(), rec.data(), rec.size(), reason, extras) ? recovery_result::kept
                                                                                : recovery_result::failed;
}

bool recovery_copy_exists()
{
    struct stat info;
    return stat(recovery_path(), &info) == 0 && S_ISREG(info.st_mode);
}
