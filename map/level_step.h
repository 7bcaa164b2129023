// The steps of the undo history that change more than cells: a tile layer
// put in or taken out, a layer hidden or shown, the object layers changed,
// the whole level replaced. Each is a run of 32-bit words, as a step of
// cells is (edit_history.h), whose first word is its form's tag, a number
// no cell's place reaches, so the history, the journal and its reader tell
// the forms apart by that word. Each holds what it changes on both sides,
// so it applies forward (as made, and redo) and backward (undo). Plain C++.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "map/level.h"

enum class step_form : uint32_t {
    cells = 0,                    // runs of cells, no tag (edit_history.h)
    layer_inserted = 0xf0000001,  // at, the layer whole, the object layers' places before and after
    layer_removed,                // the same words: its inverse
    layer_hidden,                 // the layer whose hidden flag flips
    object_layers,                // the object layers and next object id before and after
    whole_level,                  // the level record before and after
};

// The form of a step's words; cells for any word that is no tag.
step_form form_of_step(const uint32_t *words, size_t count);

// The steps, made from the level as it is and not yet applied.
// An empty layer named name at index at (0 is the bottom).
std::vector<uint32_t> layer_inserted_step(const level &lv, int at, const std::string &name);
std::vector<uint32_t> layer_removed_step(const level &lv, int at);
std::vector<uint32_t> layer_hidden_step(int layer);
// The object layers, and the next object id, becoming these.
std::vector<uint32_t> object_layers_step(const level &lv, const level &after);
std::vector<uint32_t> whole_level_step(const level &before, const level &after);

// What a step of any form needs of a level to apply.
struct level_shape {
    long long width = 0, height = 0, layers = 0;
    size_t object_layers = 0;
};
level_shape shape_of(const level &lv);
// Whether the words are a well-formed step that applies to a level of this
// shape, going forward or backward; if so shape becomes the one it leaves.
bool step_fits(const uint32_t *words, size_t count, bool backward, level_shape &shape);
// Applies a step of any form but cells; false, changing nothing, if it
// does not fit the level. The caller makes the revision new.
bool apply_level_step(level &lv, const uint32_t *words, size_t count, bool backward);
// The step that undoes this one when applied forward.
std::vector<uint32_t> inverse_step(const uint32_t *words, size_t count);
