/*
 * Changes the tile in hand and keeps the kinds of brush exclusive: whichever is set, the others
 * are cleared with it. Bounds are tested before anything is written, so a refused change leaves
 * the brush untouched.
 */
#include "input/tile_steps.h"

#include <algorithm>

#include "map/editor_state.h"
#include "view/tile_palette.h"
#include "view/tile_terrains.h"

// An empty set would give -1, so it is raised to 0.
int last_tile_of_set() { return std::max(palette_tile_count() - 1, 0); }

// A tile chosen ends the terrain brush, the eraser, the stamp and the
// random set; the brush's flips stay as they are.
static void choose_tile(int tile)
{
    current_tile = tile;
    brush_terrain = NO_TERRAIN;
    brush_erases = false;
    end_brush_patterns();
}

bool step_tile(int direction, tile_reach reach)
{
    const int last = reach == tile_reach::tile_keys ? MAX_TILE_STEP : last_tile_of_set();
    if (direction > 0) {
        if (current_tile >= last)
            return false;
        choose_tile(current_tile + 1);
        return true;
    }
    if (current_tile <= 0)
        return false;
    // With a last tile of 99, tile 150 steps down to 99 for loaded_set but to 149 for tile_keys;
    // from 50 both give 49.
    choose_tile(reach == tile_reach::loaded_set ? std::min(current_tile - 1, last) : current_tile - 1);
    return true;
}

bool set_tile(int tile)
{
    if (tile < 0 || tile >= palette_tile_count())
        return false;
    choose_tile(tile);
    return true;
}

bool set_terrain(int n)
{
    const listed_terrain *t = terrain_listed(n);
    if (!t)
        return false;
    brush_terrain = n;
    brush_erases = false;
    end_brush_patterns();
    // A negative whole_tile means the terrain has none, and the tile in hand then stays.
    if (t->whole_tile >= 0)
        current_tile = t->whole_tile;
    return true;
}

bool set_stamp(const stamp &s)
{
    const cell_t first = stamp_first_tile(s);
    if (!stamp_held(s) || cell_empty(first))
        return false;
    brush_terrain = NO_TERRAIN;
    brush_erases = false;
    brush_random = random_set{};
    brush_stamp = s;
    current_tile = tile_of(first);
    return true;
}

bool toggle_random_brush_tile(int tile)
{
    if (tile < 0 || tile >= palette_tile_count())
        return false;
    brush_terrain = NO_TERRAIN;
    brush_erases = false;
    brush_stamp = stamp{};
    toggle_random_tile(brush_random, tile, probability_of_tile(tile));
    // Taking out the set's only tile leaves current_tile as it was, and the brush is that plain
    // tile again.
    if (random_brush())
        current_tile = brush_random.tiles.back();
    return true;
}
