// End-to-end harness: the real tessarn binary on a private Xvfb
// (640 x 480, depth 16, unless use_server asks for another size and a
// window manager), its console on a pseudo-terminal, input through the X
// server's XTest extension, the screen read back as 5-6-5 pixels.
#pragma once
#include <X11/keysym.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// As X.h has it; that header itself is kept out, its macros (None) clash with gtest.
typedef unsigned long KeySym;

namespace e2e {

// The private Xvfb of this test process (e.g. ":3"), started on first use
// and stopped at process exit. Unit tests that need a real graphics mode
// point DISPLAY at it.
const std::string &private_display();
// Kills this process's Xvfb as a crashed session ends it; the next use of
// the display starts a new one.
void kill_private_display();

// The private server's screen and whether a window manager (openbox) runs
// on it; 640 x 480 and none unless use_server is called before the server
// is first used. A test process has one server, so a test program with
// other needs calls this once, first.
struct server_options {
    int width = 640;
    int height = 480;
    bool window_manager = false;
};
void use_server(const server_options &options);

// A rectangle of the screen as it is, in root window pixels.
struct area_image {
    int w = 0, h = 0;
    std::vector<uint16_t> px;
    uint16_t at(int x, int y) const { return px[y * w + x]; }
};

// text_at on any 16-bit picture of the given width, e.g. a copy of buffer.
// The first call brings the library up without a display if nothing has.
bool text_at(const std::vector<uint16_t> &px, int stride, int x, int y, const std::string &text,
             uint16_t colour = 0xf7be);

// One 640 x 480 screenshot, pixel (x, y) at [y * 640 + x].
struct screen_image {
    std::vector<uint16_t> px;
    uint16_t at(int x, int y) const { return px[y * 640 + x]; }
    // The 100 x 100 radar image with its top-left at (rx, ry), in map_cells order.
    std::vector<uint16_t> radar_cells(int rx, int ry) const;
    // Pixels of the given colour in the rectangle (x0, y0)-(x1, y1), corners included.
    int count(int x0, int y0, int x1, int y1, uint16_t colour) const;
    // Whether text in the 8 x 8 font lies at (x, y) in colour: every pixel of the
    // glyphs has that colour and no other pixel of the text's box has it.
    bool text_at(int x, int y, const std::string &text, uint16_t colour = 0xf7be) const;
    bool save_png(const std::string &path) const;  // for a look by eye
};

struct run_options {
    bool copy_tiles = true;        // put the default tile.dat in the folder
    bool copy_editor_art = true;   // put the default tesar.dat in the folder
    bool with_display = true;      // false: start with no DISPLAY at all, or display_name's
    std::string display_name;      // without a display: the DISPLAY to give, naming no server
    std::string binary;            // empty: the default build's tessarn
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;  // extra files to place, folders made for them
    std::vector<std::string> fifos;    // FIFOs to make, by name, with no writer ever
    std::vector<std::string> folders;  // empty folders to make, by name
    std::vector<std::string> args;     // the editor's command line after its name
    bool windowed = false;             // an allegro.cfg beside the editor asks for the windowed driver
    // The editor's picture is 640 x 480 times this on the screen: once its
    // window of that size shows, screenshots and pointer positions are in the
    // editor's own pixels, read from and sent to the top-left screen pixel of
    // each block. 1 leaves both as the screen has them.
    int picture_scale = 1;
    std::string folder;                // empty: a fresh folder, removed at the end; else this one, kept
    int display = 0;                   // 0: the private Xvfb; 1: a second one, whose input no other run grabs
    bool stdin_terminal = true;        // false: standard input is /dev/null, as from a desktop menu
    uint64_t file_size_limit = 0;      // the editor's RLIMIT_FSIZE in bytes (ulimit -f), 0 for none
    std::string user;                  // empty: the test's own; else the editor runs as this user (the test is root)
    std::vector<std::pair<std::string, std::string>> environment;  // variables set for the editor, by name and value
};

// A run of the editor in a fresh temporary folder. The private Xvfb is
// started once per test process and shared by all runs.
class editor_run {
public:
    explicit editor_run(run_options options = {});
    ~editor_run();  // kills the editor if still running, removes the folder

    // Banner, console key, start-up lines, disclaimer key, first frame.
    // Returns false (with the console text in console()) if any step fails.
    // answer is the key for the console's prompt.
    bool start_to_first_frame(char answer = ' ');
    bool start_process();                      // only launch; for failure tests
    bool wait_console(const std::string &text, std::chrono::milliseconds timeout);
    void console_key(char c = ' ');            // a key on the pseudo-terminal
    // Waits for the process to end; returns its exit code (128 + signal if
    // killed by one), or -1 on timeout. The console is complete afterwards.
    int wait_exit(std::chrono::milliseconds timeout);
    bool running() const;                      // started and not yet ended
    int pid() const;                           // the process, -1 before start_process
    std::string console() const;               // all console output so far
    const std::string &folder() const;         // the editor's working folder
    bool file_exists(const std::string &name) const;
    std::vector<uint8_t> read_file(const std::string &name) const;

    // Real input through the X server.
    void key_down(KeySym sym);
    void key_up(KeySym sym);
    void tap(KeySym sym, std::chrono::milliseconds hold = std::chrono::milliseconds(60));
    void move(int x, int y);
    // Moves the pointer and waits until the status line reads that position,
    // moving again if a motion was lost. False if it never does.
    bool point_at(int x, int y);
    void button_down(int button);              // 1 left, 3 right
    void button_up(int button);
    void click(int x, int y, int button = 1);
    // A press and its release sent back to back and synced once, so that
    // they reach the editor between two of its passes; the pointer moves to
    // (x, y) first, in the same burst.
    void quick_tap(KeySym sym);
    void quick_click(int x, int y, int button = 1);
    void drag(int x0, int y0, int x1, int y1, int button = 1, int steps = 10);

    screen_image screenshot() const;
    // The screen itself, root window pixels, and the pointer sent there unmapped.
    area_image screenshot_area(int x, int y, int w, int h) const;
    void move_on_screen(int x, int y);
    void picture_origin(int *x, int *y) const;  // the picture's top-left screen pixel
    // Polls screenshots until pred holds; returns the last one, and ok.
    bool wait_screen(const std::function<bool(const screen_image &)> &pred,
                     std::chrono::milliseconds timeout, screen_image *last = nullptr) const;
    void settle(std::chrono::milliseconds ms = std::chrono::milliseconds(200)) const;
    int quit_with_escape();                    // Escape; returns the exit code
    void close_window();                       // what a window manager's close button sends
    void send_signal(int number);              // kill(2) to the editor, e.g. SIGTERM

private:
    struct impl;
    impl *d;
};

}  // namespace e2e
