/*
 * Acts on the brush for its keys: a stamp is replaced by its mirrored copy, while a single tile
 * only has a flip flag toggled, so that a second press undoes the first.
 */
#include "input/brush_keys.h"

#include "input/tile_steps.h"
#include "map/editor_state.h"

bool flip_brush_across()
{
    if (stamp_brush())
        set_stamp(stamp_flipped_across(brush_stamp));
    else
        brush_flips ^= FLIP_H;
    return true;
}

bool flip_brush_down()
{
    if (stamp_brush())
        set_stamp(stamp_flipped_down(brush_stamp));
    else
        brush_flips ^= FLIP_V;
    return true;
}

bool eraser_key()
{
    brush_erases = !brush_erases;
    return true;
}

bool stamp_from_block_key()
{
    // The clipboard test comes first, so no stamp is built from an empty block.
    return clip_dx != CLIP_EMPTY && set_stamp(stamp_of_block(clip_cells, CLIP_SIDE, clip_dx, clip_dy));
}
