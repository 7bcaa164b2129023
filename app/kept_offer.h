// The offer, at start-up, of the work earlier runs kept, and R at the key
// waits to take it: on the console before "Press a key to start", and on
// the start-up screen when standard input is no terminal to read it from.
#pragma once

// After the banner's lines: says on the console what the start level's
// opening found kept, what another editor on the map holds, and what R does.
void offer_kept_work();
// The key the console wait read: R takes the offer when input is a terminal.
void answer_on_console(int key);
// The line below "press any key..." when input is no terminal and work is kept.
const char *offer_screen_line();
// The key the screen's wait read (the library's key code), or 0 for none.
void answer_on_screen(int scancode);
// Starts this run's journal, restoring the newest kept work if R was pressed.
void answer_kept_work();
