#include "input/brush_keys.h"

#include "map/editor_state.h"

bool flip_brush_across()
{
    brush_flips ^= FLIP_H;
    return true;
}

bool flip_brush_down()
{
    brush_flips ^= FLIP_V;
    return true;
}

bool eraser_key()
{
    brush_erases = !brush_erases;
    return true;
}
