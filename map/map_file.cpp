/*
 * Saves and loads the level at the current map path, turning each result into a flag and a notice.
 * Both mark the level as saved only after success.
 */
#include "map/map_file.h"

#include <string>

#include "map/layer_edit.h"
#include "map/map_backup.h"
#include "map/map_path.h"
#include "map/level_file.h"
#include "map/map_record.h"
#include "map/recovery_copy.h"

map_file_outcome save_level(const level &lv)
{
    std::string error;
    const bool saved = write_level_with_backup(map_path(), lv, error);
    if (saved)
        mark_level_saved(lv);
    return {saved, saved ? MAP_SAVED : SAVE_FAILED};
}

static const char *load_notice(map_read_result result)
{
    switch (result) {
    case map_read_result::ok: return MAP_LOADED;
    case map_read_result::missing: return NO_MAP_FILE;
    case map_read_result::too_short:
    case map_read_result::bad_version:
    case map_read_result::damaged: break;
    }
    return BAD_MAP_FILE;
}

map_file_outcome load_level(level &lv)
{
    // Reads into a separate level, so a file that fails to load leaves lv alone.
    level read;
    const map_read_result result = read_level_file(map_path(), read);
    // The replacement comes before the mark, which must see the new level.
    if (result == map_read_result::ok) {
        replace_level(lv, read);
        mark_level_saved(lv);
    }
    return {result == map_read_result::ok, load_notice(result)};
}
