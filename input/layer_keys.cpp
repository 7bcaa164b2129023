/*
 * Moves current_layer through the level's layers and has the map hide, add or delete the layer it
 * points to. The index stops at the lowest and the highest layer instead of wrapping round, and a
 * refused add or delete leaves a message on the readout line.
 */
#include "input/layer_keys.h"

#include <string>

#include "map/editor_state.h"
#include "map/layer_edit.h"
#include "map/open_level.h"
#include "view/readout.h"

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

bool hide_layer_key()
{
    level &lv = current_level();
    return set_layer_hidden(lv, current_layer, !lv.layers[current_layer].hidden);
}

bool add_layer_key()
{
    level &lv = current_level();
    if (!add_layer(lv, current_layer)) {
        // add_layer only says that it refused, so the reason is worked out from the number of
        // layers.
        const bool full = int(lv.layers.size()) >= LEVEL_LAYERS_MAX;
        show_readout_message(full ? "No layer added: " + std::to_string(LEVEL_LAYERS_MAX) + " layers at most"
                                  : "No layer added: more than " + std::to_string(LEVEL_CELLS_MAX) +
                                        " cells in all the layers");
        return false;
    }
    // Moved only after the add succeeded, since add_layer is given the index of the layer below
    // the new one.
    ++current_layer;
    return true;
}

bool delete_layer_key()
{
    if (!delete_layer(current_level(), current_layer)) {
        show_readout_message("The last layer cannot be deleted");
        return false;
    }
    return true;
}
