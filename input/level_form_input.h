// The new level's form (Ctrl+N) as a mode of the frame loop: the file's
// name and the level's width and height (100 x 100 to start with), typed
// in the order the keys come, with the keyboard's own layout and repeats;
// Tab (Shift+Tab back) goes to the next field, Backspace takes back a
// character, Enter makes the level, Escape cancels. A name or size that
// cannot be made is refused with the reason on the form. The new level (its
// first layer all tile 0) opens in place of the open one
// (input/level_switch.h) and is written at its first save. The same form
// asks for an object's name and type (Enter on an object with the objects
// shown), and Enter gives the object them, one undo step. Once the form
// closes the mode holds on until every key and button is up.
#pragma once
#include "input/commands.h"

#include "map/level.h"

bool open_level_form();  // Ctrl+N
// The form of the object's name and type, filled in with them.
bool open_object_form(const level_object &o);
// The form's keys, for the help.
help_rows form_key_help();
