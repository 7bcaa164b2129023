// The editing commands that act once per press however long their keys are
// held, for the command table (input/commands.h): undo, redo, the bucket
// fill at the pointer, the tile under the pointer replaced everywhere, the
// selected block filled and the save with the panel's notice. Each returns
// whether it did something.
#pragma once

bool undo_key();
bool redo_key();
bool bucket_key();         // from the cell under the pointer; nothing off the map
bool replace_tile_key();   // the tile under the pointer, everywhere on the map
bool fill_block_key();     // the selected block; nothing without a selection
bool save_key();           // the notice's mode then holds the passes for its time
