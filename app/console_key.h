// Waits for one key on the console before the library is up.
#pragma once

// Reads one key from a terminal without echo, restoring the terminal after.
// Without a terminal it reads one byte, or meets the end of input, and returns.
// The byte read, or -1 at the end of input.
int wait_console_key();
