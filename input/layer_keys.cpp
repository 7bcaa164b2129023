#include "input/layer_keys.h"

#include "map/editor_state.h"
#include "map/open_level.h"

static bool move_current_layer(int by)
{
    const int to = current_layer + by;
    if (to < 0 || to >= int(current_level().layers.size()))
        return false;
    current_layer = to;
    return true;
}

bool layer_up_key() { return move_current_layer(1); }

bool layer_down_key() { return move_current_layer(-1); }
