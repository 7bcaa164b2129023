// Keyboard commands, once per editing pass: the rows of the command table
// (input/commands.h) for the map. The commands that act while their key is
// held come first, in the table's order, on the view as the pass found it,
// so that their scroll bounds are those of the zoom the pass began in; the
// view is then brought back into the map, and the commands that act once
// per press follow, in the table's order. A command that starts a mode (the
// paste, the save's notice, the palette) holds the rest until it ends.
#pragma once

void handle_keys();

// The actions of the held keys, for the command table; each returns
// whether it did something.
bool zoom_near();
bool zoom_far();
bool scroll_up();     // within the bounds of the zoom the pass began in
bool scroll_down();
bool scroll_left();
bool scroll_right();
bool tile_key_up();   // a step, then a pause that keeps a held key from racing through the tiles
bool tile_key_down();
bool fill_key();      // the whole map, one undo step while the key stays down
bool copy_key();
bool paste_key();     // the paste's mode then holds the passes until the key is up
bool clipboard_full();
bool objects_key();   // O: the objects' outlines shown or hidden
