// Keys that act once per press however long they are held: undo (Ctrl+Z),
// redo (Ctrl+Y or Ctrl+Shift+Z), the bucket fill at the pointer (B), the
// same tile replaced everywhere (Shift+B), the selected block filled (R)
// and the save (Ctrl+S, with the panel's notice).
#pragma once

void handle_edit_keys();  // called by handle_keys after its other commands
