#include "map/map_file.h"

#include "map/editor_state.h"
#include "map/map_path.h"
#include "map/map_record.h"
#include "map/recovery_copy.h"

map_file_outcome save_map_cells()
{
    const bool saved = write_map_file(map_path(), map_cells);
    if (saved)
        mark_map_saved();
    return {saved, saved ? MAP_SAVED : SAVE_FAILED};
}

static const char *load_notice(map_read_result result)
{
    switch (result) {
    case map_read_result::ok: return MAP_LOADED;
    case map_read_result::missing: return NO_MAP_FILE;
    case map_read_result::too_short:
    case map_read_result::bad_version: break;
    }
    return BAD_MAP_FILE;
}

map_file_outcome load_map_cells()
{
    const map_read_result result = read_map_file(map_path(), map_cells);
    if (result == map_read_result::ok)
        mark_map_saved();
    return {result == map_read_result::ok, load_notice(result)};
}
