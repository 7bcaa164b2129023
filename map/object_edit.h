// Objects placed and changed by hand: each change a whole new set of the
// level's object layers through set_object_layers (layer_edit.h), so that
// it is one undo step, journalled and kept as every other. Objects lie in
// the level's pixels (level.h); the object under a place is found among
// the shown objects of the shown object layers, topmost first. Plain C++.
#pragma once
#include <string>

#include "map/level.h"

constexpr const char *NEW_OBJECT_LAYER_NAME = "objects";  // the object layer made for the first object placed
constexpr double POINT_REACH_PX = 6;  // how near a place must be to a point object to be on it, in level pixels

// An object by its place among the level's object layers.
struct object_ref {
    int layer = -1;   // index into object_layers, -1 for none
    int index = -1;   // into that layer's objects
};
inline bool object_found(object_ref r) { return r.layer >= 0; }

// The layer new objects go on: the topmost shown object layer, -1 when
// there is none, so that an object placed is always seen.
int current_object_layer(const level &lv);
// The topmost shown object at level pixel (x, y); none when no object lies there.
// A point object counts within POINT_REACH_PX of its place; a shape
// within its box, turned as the object is; a polygon or polyline within
// the box of its corners.
object_ref object_at(const level &lv, double x, double y);
// Puts the object, with the next id, on the current object layer, making
// one above every tile layer when the level shows none; its id, 0 when nothing changed.
uint32_t place_object(level &lv, level_object o);
// Moves the object by (dx, dy) level pixels; false for none or no move.
bool move_object(level &lv, object_ref r, double dx, double dy);
bool remove_object(level &lv, object_ref r);
// Gives the object this name and type; false for none, or when they are its already.
bool name_object(level &lv, object_ref r, const std::string &name, const std::string &type);
// The object of that id, wherever it lies; none for an id the level does not hold.
object_ref object_with_id(const level &lv, uint32_t id);
// The object a ref names, or null for none.
const level_object *object_of(const level &lv, object_ref r);
