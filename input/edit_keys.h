// Keys that act once per press however long they are held: undo (Ctrl+Z),
// redo (Ctrl+Y or Ctrl+Shift+Z) and the bucket fill (B) at the pointer.
#pragma once

void handle_edit_keys();  // called by handle_keys after its other commands
