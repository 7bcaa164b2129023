/*
 * Reads one byte from standard input, with a terminal taken out of line mode for that one read.
 */
#include "app/console_key.h"

#include <cerrno>
#include <termios.h>
#include <unistd.h>

static int read_one_byte()
{
    unsigned char c;
    ssize_t n;
    // A signal that interrupts the read does not count as a key.
    while ((n = read(STDIN_FILENO, &c, 1)) < 0 && errno == EINTR) {
    }
    return n == 1 ? c : -1;
}

int wait_console_key()
{
    termios saved;
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0)
        return read_one_byte();
    termios raw = saved;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    const int key = read_one_byte();
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return key;
}
