// A Tiled XML map's object layers (<objectgroup>) read into a level's
// objects and written back: every object's id, name, type (or class),
// place, size, rotation, shape, tile, visibility and properties.
#pragma once
#include <tinyxml2.h>

#include <string>

#include "map/level.h"
#include "tools/tessarn_map/tiled_rules.h"

// The <objectgroup> with `below` tile layers taken before it; false with
// the element at fault in error. A text object comes in as its rectangle.
bool read_object_layer(const tinyxml2::XMLElement *group, bool hidden, int below, tiled_object_layer &layer,
                       std::string &error);
// Prints an <objectgroup> of the given layer id.
void print_object_layer(tinyxml2::XMLPrinter &out, const object_layer &layer, int id);
