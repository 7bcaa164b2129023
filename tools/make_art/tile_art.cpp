/*
 * Maps tile numbers to names and painters. Numbers below FIRST_TRANSITION_TILE index the table;
 * higher ones are passed on to the transition code, counted from zero there. The position in the
 * table is the tile's number, so moving an entry changes the order of the packed images and the
 * tiles the icon picks by number.
 */
#include "tools/make_art/tile_art.h"

#include "tools/make_art/tile_parts.h"
#include "tools/make_art/tile_transitions.h"

// One table row. Its painter is called without a check, so each slot of the table needs one: a
// missing row would compile and leave null pointers.
struct TileArt {
    const char *name;
    void (*draw)(BITMAP *bmp);
};

// In tile-number order: grounds, floors, walls, paths, plants, doors,
// bridges, markers; the terrain's transitions follow. Tile 0 stays a plain
// background.
static const TileArt TILES[FIRST_TRANSITION_TILE] = {
    {"empty", ground_void},
    {"earth", tile_earth},
    {"grass", ground_grass},
    {"meadow", tile_meadow},
    {"sand", ground_sand},
    {"water", ground_water},
    {"deep water", tile_deep_water},
    {"rock", tile_rock},
    {"gravel", tile_gravel},
    {"snow", tile_snow},
    {"ice", tile_ice},
    {"lava", tile_lava},
    {"swamp", tile_swamp},
    {"cobbles", tile_cobbles},
    {"wood floor", tile_wood_floor},
    {"checker floor", tile_checker_floor},
    {"carpet", tile_carpet},
    {"brick wall", tile_brick_wall},
    {"stone wall", ground_stone_wall},
    {"palisade", tile_palisade},
    {"hedge", tile_hedge},
    {"metal wall", tile_metal_wall},
    {"sandstone wall", tile_sandstone_wall},
    {"path across", tile_path_across},
    {"path down", tile_path_down},
    {"path crossing", tile_path_cross},
    {"path corner", tile_path_corner},
    {"stepping stones", tile_stepping_stones},
    {"tree", tile_tree},
    {"pine", tile_pine},
    {"bush", tile_bush},
    {"flowers", tile_flowers},
    {"cactus", tile_cactus},
    {"mushrooms", tile_mushrooms},
    {"wooden door", tile_wooden_door},
    {"iron door", tile_iron_door},
    {"archway", tile_archway},
    {"portcullis", tile_portcullis},
    {"bridge across", tile_bridge_across},
    {"bridge down", tile_bridge_down},
    {"stone bridge", tile_stone_bridge},
    {"start", tile_start},
    {"exit", tile_exit},
    {"arrow up", tile_arrow_up},
    {"arrow right", tile_arrow_right},
    {"arrow down", tile_arrow_down},
    {"arrow left", tile_arrow_left},
    {"chest", tile_chest},
    {"stairs down", tile_stairs_down},
    {"stairs up", tile_stairs_up},
    {"spikes", tile_spikes},
    {"teleporter", tile_teleporter},
};

// A negative number gives an empty name. There is no upper check here, as transition_name receives
// whatever lies past the table.
const char *tile_name(int index)
{
    if (index >= FIRST_TRANSITION_TILE)
        return transition_name(index - FIRST_TRANSITION_TILE);
    return index >= 0 ? TILES[index].name : "";
}

void draw_default_tile(BITMAP *bmp, int index)
{
    // The transitions start at 0 in their own numbering, so the first tile after the table is
    // passed as 0. A negative index draws nothing and leaves the bitmap as it was.
    if (index >= FIRST_TRANSITION_TILE)
        draw_transition_tile(bmp, index - FIRST_TRANSITION_TILE);
    else if (index >= 0)
        TILES[index].draw(bmp);
}
