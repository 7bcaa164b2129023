// Waits for one key on the console before the library is up.
#pragma once

// Reads one key from a terminal without echo, restoring the terminal after.
// Without a terminal it reads one byte, or meets the end of input, and returns.
void wait_console_key();
