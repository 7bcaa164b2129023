// The chooser of levels (Ctrl+O) as a mode of the frame loop: over the
// whole frame it lists the levels of the open level's folder. Up and Down
// (and Page Up, Page Down, Home, End), the wheel or the pointer move the
// pick; Enter or a left click on a level opens it in place of the open
// level (input/level_switch.h); Escape closes the chooser. No key or click
// reaches the map while it is open, and once it closes the mode holds on
// until every key and button is up, so the closing press goes no further.
// Its keys are rows of the command table; these are their actions.
#pragma once

bool open_level_chooser();  // Ctrl+O
bool chooser_up();
bool chooser_down();
bool chooser_page_up();
bool chooser_page_down();
bool chooser_first_level();
bool chooser_last_level();
bool chooser_open();        // Enter: the level picked out
bool chooser_close();       // Escape
