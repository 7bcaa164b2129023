/*
 * Turns changes of a level's layers, object layers or whole content into steps of the undo
 * history. The functions reject requests that are out of range or change nothing, build a step
 * from the level as it stands and return what take_step makes of it. When just cells differ,
 * replace_level writes them through set_level_layer and closes them with record_step.
 */
#include "map/layer_edit.h"

#include <algorithm>
#include <string>

#include "map/edit_history.h"
#include "map/level_record.h"
#include "map/level_step.h"

namespace {

bool layer_named(const level &lv, const std::string &name)
{
    return std::any_of(lv.layers.begin(), lv.layers.end(), [&](const tile_layer &l) { return l.name == name; });
}

std::string new_layer_name(const level &lv)
{
    // With "map" and "layer 3" left, n starts at 3, finds that name taken and gives "layer 4".
    for (size_t n = lv.layers.size() + 1;; ++n) {
        const std::string name = "layer " + std::to_string(n);
        if (!layer_named(lv, name))
            return name;
    }
}

bool has_layer(const level &lv, int layer) { return layer >= 0 && layer < int(lv.layers.size()); }

uint32_t id_past(const std::vector<object_layer> &layers, uint32_t next_id)
{
    for (const object_layer &layer : layers)
        for (const level_object &o : layer.objects)
            next_id = std::max(next_id, o.id + 1);
    return next_id;
}

}  // namespace

bool add_layer(level &lv, int above)
{
    const long long layers = (long long)lv.layers.size() + 1;
    if (above < -1 || above >= int(lv.layers.size()) || !level_size_allowed(lv.width, lv.height, layers))
        return false;
    return take_step(lv, layer_inserted_step(lv, above + 1, new_layer_name(lv)));
}

bool delete_layer(level &lv, int layer)
{
    if (!has_layer(lv, layer) || lv.layers.size() == 1)
        return false;
    record_step(lv);  // the layer's open changes go into a step of their own, so the copy taken is as it is
    return take_step(lv, layer_removed_step(lv, layer));
}

bool set_layer_hidden(level &lv, int layer, bool hidden)
{
    if (!has_layer(lv, layer) || lv.layers[layer].hidden == hidden)
        return false;
    // The step is told the layer but not the wanted state; the check above ensures that the two
    // differ, so flipping the flag arrives at hidden.
    return take_step(lv, layer_hidden_step(layer));
}

bool set_object_layers(level &lv, std::vector<object_layer> layers)
{
    const int tile_layers = int(lv.layers.size());
    if (std::any_of(layers.begin(), layers.end(), [&](const object_layer &o) {
            return o.above_tile_layers < 0 || o.above_tile_layers > tile_layers;
        }))
        return false;
    level after;
    // The ids have to be read before the move below empties layers; the next id can rise here but
    // not fall.
    after.next_object_id = id_past(layers, lv.next_object_id);
    after.object_layers = std::move(layers);
    if (encode_object_layers(after) == encode_object_layers(lv))
        return false;
    return take_step(lv, object_layers_step(lv, after));
}

bool replace_level(level &lv, const level &from)
{
    record_step(lv);
    // level_details leaves out size and cells, so the shape must match too before layers can be
    // copied cell for cell.
    const bool same_shape = lv.width == from.width && lv.height == from.height && lv.layers.size() == from.layers.size();
    if (same_shape && level_details(lv) == level_details(from)) {
        for (size_t layer = 0; layer < lv.layers.size(); ++layer)
            set_level_layer(lv, int(layer), from.layers[layer].cells);
        return record_step(lv);
    }
    return take_step(lv, whole_level_step(lv, from));
}
