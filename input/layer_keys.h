// The layer keys, for the command table (input/commands.h): which tile
// layer every edit acts on (current_layer, map/editor_state.h), and the
// changes of the level's layers, each one undo step (map/layer_edit.h). A
// change refused says why on the readout line. Each returns whether it did
// something.
#pragma once

bool layer_up_key();      // L: the next layer up becomes the current one
bool layer_down_key();    // Shift+L: the next layer down
bool hide_layer_key();    // H: the current layer hidden, or shown again
bool add_layer_key();     // Ctrl+L: an empty layer above the current one, which it becomes
bool delete_layer_key();  // Ctrl+Shift+L: the current layer and its cells; never the last one
