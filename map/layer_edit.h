// Changes of a level's tile layers, its object layers and the whole level,
// each one step of the undo history: undo and redo take it back and apply
// it again, the journal keeps it, and kept work brings it back, as it does
// steps of cells. Any change of cells still open is closed into a step of
// its own first. After each, and after its undo and redo, current_layer
// (editor_state.h) lies within the level's layers: it keeps its number,
// lowered to the top layer when there are fewer. Each returns whether
// anything changed; nothing changes when it returns false. Plain C++.
//
// For the editor's keys: Ctrl+L is add_layer(lv, current_layer), perhaps
// followed by making current_layer the new layer (current_layer + 1);
// Ctrl+Shift+L is delete_layer(lv, current_layer), after which the layer
// above takes its number (or the one below, at the top); H is
// set_layer_hidden(lv, current_layer, !lv.layers[current_layer].hidden).
#pragma once
#include <vector>

#include "map/level.h"

// Puts an empty layer, not hidden, directly above layer `above` (-1: below
// every layer), named "layer N" for the first N from the new count of
// layers up that no layer has; object layers above layer `above` stay
// above the new one. False at LEVEL_LAYERS_MAX layers, or when the cells
// of all layers would pass LEVEL_CELLS_MAX, or for `above` outside -1..layers - 1.
bool add_layer(level &lv, int above);
// Takes the layer out, its cells with it (undo puts them back); false for
// the last layer, or a layer the level does not have.
bool delete_layer(level &lv, int layer);
// Hides or shows the layer; false if it already is so, or for a layer the level does not have.
bool set_layer_hidden(level &lv, int layer, bool hidden);
// The level's object layers become these, and the next object id passes
// every id they hold; false if they are the same, or if one lies above
// more tile layers than the level has.
bool set_object_layers(level &lv, std::vector<object_layer> layers);
// The level becomes `from`, as a load of its file makes it: a step of the
// cells that differ when both have the same size, layers and all else,
// else a step of the whole level before and after (kept packed, as its
// file packs it). False when the two are the same already.
bool replace_level(level &lv, const level &from);
