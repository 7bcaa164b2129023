// A Tiled JSON map's object layers ("objectgroup") read into a level's
// objects and written back: every object's id, name, type (or class),
// place, size, rotation, shape, tile, visibility and properties.
#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "map/level.h"
#include "tools/tessarn_map/tiled_rules.h"

// The object layer at owner (layers[3]) with `below` tile layers taken
// before it; false with the field at fault in error. A text object comes
// in as its rectangle.
bool read_json_object_layer(const nlohmann::json &group, const std::string &owner, bool hidden, int below,
                            tiled_object_layer &layer, std::string &error);
// The layer as Tiled writes it, of the given layer id.
nlohmann::ordered_json object_layer_json(const object_layer &layer, int id);
