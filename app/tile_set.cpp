#include "app/tile_set.h"

#include <new>
#include <vector>

#include "datafile/tile_datafile_load.h"
#include "io/printable_text.h"
#include "view/datafile_check.h"
#include "view/frame_state.h"
#include "view/art_layout.h"
#include "view/tile_image.h"

tile_set load_tile_set(const std::string &path, std::string &problem)
{
    tile_set set;
    std::vector<datafile_property> first_properties;
    try {
        set.data = load_checked_tiles(path, problem, &first_properties);
    } catch (const std::bad_alloc &) {
        problem = path + ": does not fit in memory";
    }
    if (set.data && !tiles_usable(set.data)) {
        unload_datafile(set.data);
        set.data = nullptr;
        problem = path + ": its first object is no 40 x 40 bitmap";
    }
    if (set.data)
        set.recorded = read_tileset_record(first_properties, set.sheet, set.record_problem) == record_found::read;
    return set;
}

void use_tile_set(const tile_set &set)
{
    DATAFILE *old = tiles_data;
    tiles_data = set.data;
    tiles_sheet_columns = set.recorded ? set.sheet.columns : 0;
    prepare_tile_images(set.data);
    if (old && old != set.data)
        unload_datafile(old);
}

std::string describe_tile_set(const std::string &path, const tile_set &set)
{
    if (set.recorded)
        return escaped(path) + ": cut from " + escaped(set.sheet.source) + ", " + describe_sheet(set.sheet) +
               "; the palette lays the tiles out as the sheet has them";
    if (!set.record_problem.empty())
        return escaped(path) + ": the record of its sheet does not read (" + escaped(set.record_problem) +
               "); the palette lays the tiles out " + std::to_string(PALETTE_COLS) + " to a row";
    return "";
}
