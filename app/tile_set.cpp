/*
 * Turns a tile datafile into one tile_set value and later swaps that value into the globals the
 * editor draws from. Loading fills a local set and leaves those globals alone, so a failed load
 * costs the tiles in use nothing. Once use_tile_set has run, tiles_data holds the datafile, which
 * stays loaded until a later set replaces it. The describing functions read the finished set and
 * change nothing.
 */
#include "app/tile_set.h"

#include <new>
#include <vector>

#include "datafile/tile_datafile_load.h"
#include "io/printable_text.h"
#include "map/editor_state.h"
#include "view/datafile_check.h"
#include "view/frame_state.h"
#include "view/art_layout.h"
#include "view/tile_image.h"
#include "view/tile_terrains.h"

// The probabilities and terrain sets, each left out with its reason when it does not read.
static void read_terrains(const std::vector<datafile_property> &properties, tile_set &set)
{
    std::string problem;
    // Both reads share problem, so its text is copied into terrain_problem before the second read
    // can overwrite it; if both fail, the two reasons are joined by "; ".
    if (read_tile_probabilities(properties, set.probabilities, problem) == record_found::unreadable)
        set.terrain_problem = "its tiles' probabilities do not read (" + problem + "), so each counts as 1";
    if (read_wang_sets(properties, set.terrains, problem) == record_found::unreadable)
        set.terrain_problem += (set.terrain_problem.empty() ? "" : "; ") + std::string("its terrain sets do not read (") +
                               problem + "), so it has none";
}

tile_set load_tile_set(const std::string &path, std::string &problem)
{
    tile_set set;
    std::vector<datafile_property> first_properties;
    try {
        set.data = load_checked_tiles(path, problem, &first_properties);
    } catch (const std::bad_alloc &) {
        // The throw comes before set.data is assigned, so it is still null and both blocks below
        // are skipped.
        problem = path + ": does not fit in memory";
    }
    if (set.data && !tiles_usable(set.data)) {
        unload_datafile(set.data);
        set.data = nullptr;
        problem = path + ": its first object is no 40 x 40 bitmap";
    }
    if (set.data) {
        // A record that does not read leaves the tiles usable: recorded stays false and the reason
        // goes into record_problem.
        set.recorded = read_tileset_record(first_properties, set.sheet, set.record_problem) == record_found::read;
        read_terrains(first_properties, set);
    }
    return set;
}

void use_tile_set(const tile_set &set)
{
    DATAFILE *old = tiles_data;
    tiles_data = set.data;
    tiles_sheet_columns = set.recorded ? set.sheet.columns : 0;
    prepare_tile_images(set.data);
    use_terrains(set.terrains, set.probabilities);
    // Asked after use_terrains, so the brush is judged against the new list.
    if (!terrain_listed(brush_terrain))
        brush_terrain = NO_TERRAIN;
    // Freed last, when tiles_data no longer points to it; passing the set already in use frees
    // nothing.
    if (old && old != set.data)
        unload_datafile(old);
}

static std::string describe_sheet_of(const std::string &path, const tile_set &set)
{
    if (set.recorded)
        return escaped(path) + ": cut from " + escaped(set.sheet.source) + ", " + describe_sheet(set.sheet) +
               "; the palette lays the tiles out as the sheet has them";
    if (!set.record_problem.empty())
        return escaped(path) + ": the record of its sheet does not read (" + escaped(set.record_problem) +
               "); the palette lays the tiles out " + std::to_string(PALETTE_COLS) + " to a row";
    return "";
}

static std::string describe_terrains_of(const std::string &path, const tile_set &set)
{
    // A problem takes the place of the count, even when only the probabilities failed and terrain
    // sets were read.
    if (!set.terrain_problem.empty())
        return escaped(path) + ": " + escaped(set.terrain_problem);
    size_t terrains = 0;
    // Sets with 3 and 1 colours give "2 terrain sets of 4 terrains".
    for (const wang_set &s : set.terrains)
        terrains += s.colours.size();
    if (set.terrains.empty())
        return "";
    return escaped(path) + ": " + std::to_string(set.terrains.size()) +
           (set.terrains.size() == 1 ? " terrain set of " : " terrain sets of ") + std::to_string(terrains) +
           (terrains == 1 ? " terrain" : " terrains") + ", listed by W in the palette";
}

std::string describe_tile_set(const std::string &path, const tile_set &set)
{
    const std::string sheet = describe_sheet_of(path, set), terrains = describe_terrains_of(path, set);
    // The line break goes only between two texts; the caller ends the last line.
    return sheet + (!sheet.empty() && !terrains.empty() ? "\n" : "") + terrains;
}
