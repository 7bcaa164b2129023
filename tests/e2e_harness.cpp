// End-to-end harness: a private Xvfb per test process, the editor on a
// pseudo-terminal in a throw-away folder, XTest input, XGetImage read-back.
#include "tests/e2e_harness.h"

// Before the X headers, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <allegro.h>
#include <fcntl.h>
#include <png.h>
#include <grp.h>
#include <pty.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace fs = std::filesystem;
using steady = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The picture's size in its own pixels; on the screen it covers this times the scale. Every
// screen_image has exactly these dimensions.
constexpr int SHOT_W = 640;
constexpr int SHOT_H = 480;
constexpr int RADAR_CELLS = 100;
// A 5-6-5 value (red 30, green 61, blue 30), compared exactly, which works because the private
// screen is 16 bits deep.
constexpr uint16_t LIGHT_GREY = 0xf7be;
// The sleep between two looks in the polling loops, so a wait can overrun its timeout by about
// this much.
constexpr milliseconds POLL_STEP(20);
constexpr milliseconds BANNER_TIMEOUT(15000);
constexpr milliseconds STARTUP_TIMEOUT(20000);
constexpr milliseconds RAW_MODE_TIMEOUT(3000);
constexpr milliseconds EXIT_TIMEOUT(15000);
constexpr milliseconds END_GRACE(3000);    // an editor left running at the end has this long to end on SIGTERM
constexpr milliseconds INPUT_GAP(30);     // lets the editor's pass see each input step
constexpr int POINTER_ATTEMPTS = 3;
constexpr milliseconds POINTER_TIMEOUT(1500);
constexpr int NEUTRAL_X = 320;            // pointer rest: on the map, away from edges and windows
constexpr int NEUTRAL_Y = 240;
constexpr milliseconds WM_TIMEOUT(10000);
constexpr milliseconds WM_PROBE_WAIT(500);   // a window manager ready frames a new window within this
constexpr milliseconds WINDOW_TIMEOUT(20000);

// ---------------------------------------------------------------- the server

namespace {

server_options chosen;  // what use_server asked for, before the server started

// The child's own exit when its parent, the test process, is killed.
pid_t spawn_quiet(const std::function<void()> &exec_it)
{
    // Runs exec_it in a child with its output discarded. A failed fork is passed on as -1, which
    // end_child ignores.
    const pid_t pid = fork();
    if (pid == 0) {
        // The setting survives the exec, so it holds for the program that exec_it starts.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        exec_it();
        // Reached only when the exec failed. _exit leaves out the test process's exit handlers and
        // the output it had buffered, both of which the child holds copies of.
        _exit(127);
    }
    return pid;
}

// Asks the child to end and waits until it has, so no zombie stays. The pid is set to -1, which
// makes a second call do nothing.
void end_child(pid_t &pid)
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

// One Xvfb with the connection to it and, if asked for, a window manager. start brings them up in
// the order server, connection, manager; stop takes them down as manager, connection, server. A
// pid of -1 means not running, and server() starts such an entry again.
struct private_server {
    pid_t pid = -1;
    pid_t wm_pid = -1;
    std::string name;
    Display *dpy = nullptr;

    ~private_server() { stop(); }

    // A window manager announces itself on the root window (EWMH).
    bool wm_running()
    {
        const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char *data = nullptr;
        // The call also succeeds when the property does not exist and then returns no items, so
        // the count is what tells whether a manager has announced itself.
        const bool found = XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, AnyPropertyType,
                                              &type, &format, &items, &after, &data) == Success &&
                           items > 0;
        if (data)
            XFree(data);
        return found;
    }

    // The announcement comes early in the manager's start, and a window
    // mapped soon after it is never framed nor mapped (the manager drops
    // the request), so an editor started then waits for its window forever.
    // A small window framed shows the manager takes map requests.
    bool probe_framed(milliseconds within)
    {
        const Window probe = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 8, 8, 0, 0, 0);
        XMapWindow(dpy, probe);
        XSync(dpy, False);
        bool framed = false;
        for (const auto until = steady::now() + within; !framed && steady::now() < until;) {
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            // A window's parent is the root until a manager puts it into a frame, so any other
            // parent means framed. The list of children comes with the answer and has to be freed
            // each time round.
            framed = XQueryTree(dpy, probe, &root, &parent, &children, &count) && parent != root;
            if (children)
                XFree(children);
            if (!framed)
                std::this_thread::sleep_for(POLL_STEP);
        }
        // Destroyed also when it was not framed: a request the manager dropped is not taken up
        // later, so the next attempt needs a new window.
        XDestroyWindow(dpy, probe);
        XSync(dpy, False);
        return framed;
    }

    // Each attempt lasts up to 500 ms, which makes about 20 new windows before the 10 seconds are
    // over.
    bool wm_frames_windows()
    {
        for (const auto until = steady::now() + WM_TIMEOUT; steady::now() < until;)
            if (probe_framed(WM_PROBE_WAIT))
                return true;
        return false;
    }

    void start_window_manager()
    {
        const std::string display = name;
        // DISPLAY is set in the child alone; the test process keeps its own environment.
        wm_pid = spawn_quiet([&] {
            setenv("DISPLAY", display.c_str(), 1);
            execlp("openbox", "openbox", static_cast<char *>(nullptr));
        });
        const auto until = steady::now() + WM_TIMEOUT;
        while (!wm_running()) {
            if (steady::now() >= until)
                throw std::runtime_error("openbox did not start on " + name + " (is it installed?)");
            std::this_thread::sleep_for(POLL_STEP);
        }
        // The announcement alone is not enough, so start returns only when a window has really
        // been framed.
        if (!wm_frames_windows())
            throw std::runtime_error("openbox on " + name + " frames no window");
    }

    void stop()
    {
        end_child(wm_pid);
        // The connection is closed while the server still lives, because Xlib ends the process
        // whose connection breaks.
        if (dpy) {
            XCloseDisplay(dpy);
            dpy = nullptr;
        }
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }

    void start()
    {
        // The server reports its display number through this pipe, and the read below doubles as
        // the wait for it to be ready.
        int ready[2];
        if (pipe(ready) != 0)
            throw std::runtime_error("pipe for Xvfb failed");
        pid = fork();
        if (pid == 0) {
            // The server must not outlive a test process that is killed.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(ready[0]);
            int quiet = open("/dev/null", O_RDWR);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            std::string fd = std::to_string(ready[1]);
            // The depth is fixed at 16, so that a pixel read back is a 5-6-5 value; 800 by 600
            // gives "800x600x16".
            const std::string size = std::to_string(chosen.width) + "x" + std::to_string(chosen.height) + "x16";
            // With -displayfd the server picks a free number itself, so test processes running
            // side by side do not collide. -noreset keeps its state when the last client leaves,
            // as happens between two runs.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size.c_str(), "-nolisten",
                   "tcp", "-noreset", "-br", static_cast<char *>(nullptr));
            _exit(127);
        }
        // The parent's copy of the write end has to go. Otherwise the read below would never see
        // the end of the pipe when Xvfb fails to start, and the test would hang.
        close(ready[1]);
        std::string number;
        char c;
        // Reads up to the newline after the number. If the server ends first, read returns 0 and
        // number stays empty, which is reported as a failed start.
        while (read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (number.empty())
            throw std::runtime_error("Xvfb did not start (is it installed?)");
        name = ":" + number;
        dpy = XOpenDisplay(name.c_str());
        if (!dpy)
            throw std::runtime_error("cannot open the private display " + name);
        int ev, er, major, minor;
        if (!XTestQueryExtension(dpy, &ev, &er, &major, &minor))
            throw std::runtime_error("the private display has no XTest");
        if (chosen.window_manager)
            start_window_manager();
    }
};

constexpr int SERVERS = 2;  // the private Xvfb, and a second one for a run with input of its own

// Gives the entry without starting it, so that use_server can ask whether it runs. The array is
// made at the first call, and its destructors stop the servers when the test process exits. The
// index has to be below SERVERS.
private_server &server_state(int which = 0)
{
    static private_server s[SERVERS];
    return s[which];
}

// Starts the server at its first use, and again after kill_private_display has set its pid back to
// -1. A test that needs no display never pays for one.
private_server &server(int which = 0)
{
    private_server &s = server_state(which);
    if (s.pid < 0)
        s.start();
    return s;
}

Display *dpy() { return server().dpy; }

// The library shares each frame with the X server in a memory segment that
// only an orderly exit removes; a run ended by a signal, or by the loss of
// its display, leaves it behind. Those of a process that is gone go now.
void remove_frames_left_by(pid_t pid)
{
    // Each row begins with key, id, permissions, size and the creator's pid, the five fields read
    // below. Rows that do not parse are passed over.
    std::ifstream table("/proc/sysvipc/shm");
    std::string line;
    std::getline(table, line);  // the column names
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        long key = 0, perms = 0, size = 0;
        int id = -1;
        pid_t creator = -1;
        // Matched by creator, so this may run only when the process is known to be gone; reap
        // calls it right after waitpid has returned its pid.
        if (fields >> key >> id >> perms >> size >> creator && creator == pid)
            shmctl(id, IPC_RMID, nullptr);
    }
}

// The test script checks at its end that no editor of the suite left a
// shared frame behind; it names the file the pids go to, each with its test.
void log_editor_pid(pid_t pid)
{
    const char *log = std::getenv("TESSARN_TEST_PID_LOG");
    if (!log || !*log)
        return;
    // Opened for appending and written with a single write per line, so that the lines of several
    // test processes do not overwrite each other. Without the variable, or if the file cannot be
    // opened, nothing is logged and the test goes on.
    const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "outside a test";
    const std::string line = std::to_string(pid) + " " + name + "\n";
    (void)!write(fd, line.data(), line.size());
    close(fd);
}

}  // namespace

const std::string &private_display() { return server().name; }

void kill_private_display()
{
    // Starts the server if none is running yet, so there is always one to kill.
    private_server &s = server();
    // Our own connection goes first: a connection that breaks ends its process.
    XCloseDisplay(s.dpy);
    s.dpy = nullptr;
    end_child(s.wm_pid);
    kill(s.pid, SIGKILL);
    waitpid(s.pid, nullptr, 0);
    // Lets the next use of server() start a fresh one, with a new connection.
    s.pid = -1;
}

void use_server(const server_options &options)
{
    // start reads the options once, so a later change would have no effect on the running server;
    // it is refused instead of being ignored.
    if (server_state().pid > 0)
        throw std::runtime_error("use_server after the private server has started");
    chosen = options;
}

// ---------------------------------------------------------------- screenshots

std::vector<uint16_t> screen_image::radar_cells(int rx, int ry) const
{
    // Column by column, the order of the cells in a map file: cell (16, 12) is at 16 * 100 + 12 =
    // 1612. The tests compare the result directly with cells read from disk.
    std::vector<uint16_t> cells(RADAR_CELLS * RADAR_CELLS);
    for (int x = 0; x < RADAR_CELLS; ++x)
        for (int y = 0; y < RADAR_CELLS; ++y)
            cells[x * RADAR_CELLS + y] = at(rx + x, ry + y);
    return cells;
}

// Both corners belong to the area: (0, 60) to (127, 67) is 128 by 8 pixels, the room of 16
// characters of the 8 x 8 font.
int screen_image::count(int x0, int y0, int x1, int y1, uint16_t colour) const
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            n += at(x, y) == colour;
    return n;
}

bool screen_image::save_png(const std::string &path) const
{
    FILE *out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, so every failure while writing ends
    // in this branch. If png itself could not be made, info is null and png_jmpbuf is not reached.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, SHOT_W, SHOT_H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(SHOT_W * 3);
    for (int y = 0; y < SHOT_H; ++y) {
        for (int x = 0; x < SHOT_W; ++x) {
            const uint16_t p = at(x, y);
            // Stretches 5 or 6 bits to the full 0 to 255: red 31 becomes 255 and red 16 becomes
            // 131.
            row[x * 3 + 0] = png_byte(((p >> 11) & 0x1f) * 255 / 31);
            row[x * 3 + 1] = png_byte(((p >> 5) & 0x3f) * 255 / 63);
            row[x * 3 + 2] = png_byte((p & 0x1f) * 255 / 31);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // fclose writes out what is still buffered, so a full disk may show only here.
    return std::fclose(out) == 0;
}

// The picture with its top-left at (ox, oy), n screen pixels a side per
// picture pixel, each read at its block's top-left.
screen_image grab_picture(Display *d, int ox, int oy, int n)
{
    XSync(d, False);
    XImage *img = XGetImage(d, DefaultRootWindow(d), ox, oy, SHOT_W * n, SHOT_H * n, AllPlanes, ZPixmap);
    screen_image shot;
    // Sized before the image is checked, so that a failed grab gives a black picture and the
    // predicates can read any pixel of it.
    shot.px.resize(SHOT_W * SHOT_H);
    if (!img)
        return shot;
    // At scale 2 picture pixel (3, 5) is read from image pixel (6, 10).
    for (int y = 0; y < SHOT_H; ++y)
        for (int x = 0; x < SHOT_W; ++x)
            shot.px[y * SHOT_W + x] = uint16_t(XGetPixel(img, x * n, y * n));
    XDestroyImage(img);
    return shot;
}


area_image grab_area(int x, int y, int w, int h)
{
    // Takes root pixels on the first private server, with no regard to the picture's place or
    // scale. If the grab fails, the area is returned before its size is set.
    Display *d = dpy();
    XSync(d, False);
    area_image area;
    XImage *img = XGetImage(d, DefaultRootWindow(d), x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!img)
        return area;
    area.w = w;
    area.h = h;
    area.px.resize(size_t(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            area.px[size_t(j) * w + i] = uint16_t(XGetPixel(img, i, j));
    XDestroyImage(img);
    return area;
}

// A mapped window of exactly w x h anywhere in the tree, and its place on the root window.
static bool find_window(Window under, int w, int h, int *x, int *y)
{
    Display *d = dpy();
    XWindowAttributes a;
    // The window is tried before its children, so the outermost one of the right size is taken.
    // IsViewable requires its ancestors to be mapped as well.
    if (XGetWindowAttributes(d, under, &a) && a.map_state == IsViewable && a.width == w && a.height == h) {
        Window child;
        // Asked relative to the root, because under a window manager the window's own position
        // counts from its frame.
        return XTranslateCoordinates(d, under, DefaultRootWindow(d), 0, 0, x, y, &child);
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, under, &root, &parent, &children, &count))
        return false;
    bool found = false;
    // Depth first, and no further once one is found; the list is freed in either case.
    for (unsigned i = 0; i < count && !found; ++i)
        found = find_window(children[i], w, h, x, y);
    if (children)
        XFree(children);
    return found;
}

// ---------------------------------------------------------------- text

// Draws text as the editor does: the library's 8 x 8 font, no background.
// The library is brought up without a display when nobody has done so.
static std::vector<uint8_t> text_mask(const std::string &text, int *w, int *h)
{
    // The font functions need the library to be set up, and system_driver is null until it is.
    // SYSTEM_NONE is enough for drawing into memory.
    if (!system_driver)
        install_allegro(SYSTEM_NONE, &errno, std::atexit);
    *w = text_length(font, text.c_str());
    *h = text_height(font);
    BITMAP *scratch = create_bitmap_ex(16, *w, *h);
    clear_to_color(scratch, 0);
    // Ink is 1 and the background -1, which leaves the cleared 0 standing; the mask then only has
    // to ask for 1.
    textout_ex(scratch, font, text.c_str(), 0, 0, 1, -1);
    std::vector<uint8_t> mask(*w * *h);
    for (int y = 0; y < *h; ++y)
        for (int x = 0; x < *w; ++x)
            mask[y * *w + x] = getpixel(scratch, x, y) == 1;
    destroy_bitmap(scratch);
    return mask;
}

bool text_at(const std::vector<uint16_t> &px, int stride, int x, int y, const std::string &text,
             uint16_t colour)
{
    int w, h;
    const std::vector<uint8_t> mask = text_mask(text, &w, &h);
    const int rows = int(px.size()) / stride;
    // Text that would stick out is not there, which also keeps the loop inside px. "MAP SAVED" is
    // 72 pixels wide, so in a row of 640 it can start at 568 at most.
    if (x < 0 || y < 0 || x + w > stride || y + h > rows)
        return false;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if ((px[(y + j) * stride + x + i] == colour) != bool(mask[j * w + i]))
                return false;
    return true;
}

bool screen_image::text_at(int x, int y, const std::string &text, uint16_t colour) const
{
    // Without e2e:: the name would find this member, which hides the free function.
    return e2e::text_at(px, SHOT_W, x, y, text, colour);
}

// ---------------------------------------------------------------- the run

struct editor_run::impl {
    run_options options;
    std::string folder;
    // Kept after the process has ended, so that pid() still answers; reaped tells whether it is
    // gone.
    pid_t pid = -1;
    // The harness's end of the pseudo-terminal: the reader thread reads the console from it and
    // console_key types into it.
    int master = -1;
    int exit_code = -1;
    bool reaped = false;
    std::thread reader;
    // Guards console and console_closed, which the reader thread writes; the other members belong
    // to the test's thread.
    mutable std::mutex lock;
    std::condition_variable grew;
    std::string console;
    bool console_closed = false;
    // What is held down now. The server outlives the run, so the destructor lets these go, or the
    // next test would start with a key or button pressed.
    std::set<KeySym> keys_down;
    std::set<int> buttons_down;
    int picture_x = 0;  // the picture's top-left on the screen, root pixels
    int picture_y = 0;
    int scale = 1;      // screen pixels a side per picture pixel, once the picture is found

    // Waits for the editor's window of the scaled size and takes its place.
    bool locate_picture()
    {
        // Fills picture_x and picture_y and sets scale last. Until then move takes its coordinates
        // as plain screen pixels; on a timeout scale stays 1.
        const int n = options.picture_scale;
        const auto until = steady::now() + WINDOW_TIMEOUT;
        XSync(dpy(), False);
        while (!find_window(DefaultRootWindow(dpy()), SHOT_W * n, SHOT_H * n, &picture_x, &picture_y)) {
            if (steady::now() >= until)
                return false;
            std::this_thread::sleep_for(POLL_STEP);
        }
        scale = n;
        return true;
    }

    Display *xd() const { return server(options.display).dpy; }

    void read_console()
    {
        char chunk[512];
        for (;;) {
            // Blocks without the lock, so that console() and the waits can get at the text while
            // the editor is silent.
            const ssize_t n = read(master, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            std::lock_guard<std::mutex> g(lock);
            // Linux ends a read on the master with an error, not with 0, once the last user of the
            // terminal has closed it, so both count as the end. The waits are woken, as no more
            // text can come.
            if (n <= 0) {
                console_closed = true;
                grew.notify_all();
                return;
            }
            console.append(chunk, size_t(n));
            grew.notify_all();
        }
    }

    // Collects the exit status once and answers from reaped afterwards, as a pid that has been
    // waited for may go to another process. Without block it returns false while the editor runs.
    bool reap(bool block)
    {
        if (pid < 0 || reaped)
            return reaped;
        int status = 0;
        const pid_t r = waitpid(pid, &status, block ? 0 : WNOHANG);
        if (r != pid)
            return false;
        reaped = true;
        // An end by signal is given as the shell does it: SIGTERM, number 15, becomes 143.
        exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        remove_frames_left_by(pid);
        return true;
    }

    // The console is complete once the process is gone and the terminal drained.
    void finish_console(milliseconds timeout)
    {
        // Goes on after the timeout even if the terminal is still open, as it is when a child of
        // the editor holds it.
        std::unique_lock<std::mutex> g(lock);
        grew.wait_for(g, timeout, [&] { return console_closed; });
    }
};

editor_run::editor_run(run_options options) : d(new impl)
{
    d->options = std::move(options);
    if (d->options.binary.empty())
        d->options.binary = TESSARN_BINARY;
    char pattern[] = "/tmp/tessarn-e2e-XXXXXX";
    // mkdtemp writes the name it chose into pattern, and is not called when the test brought its
    // own folder.
    if (d->options.folder.empty() && !mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    d->folder = d->options.folder.empty() ? pattern : d->options.folder;
    const fs::path data(TESSARN_DATA_DIR);
    const auto place = [&](const char *name) {
        // A file already in the folder stays, so a second run in the same folder keeps what the
        // first one left.
        if (!fs::exists(fs::path(d->folder) / name))
            fs::copy_file(data / name, fs::path(d->folder) / name);
    };
    if (d->options.copy_tiles)
        place("tile.dat");
    if (d->options.copy_editor_art)
        place("tesar.dat");
    // Written after the data files and truncating, so a test's own bytes replace whatever has that
    // name. Names may hold subfolders, which are made first.
    for (const auto &[name, bytes] : d->options.files) {
        fs::create_directories((fs::path(d->folder) / name).parent_path());
        std::ofstream out(fs::path(d->folder) / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }
    for (const std::string &name : d->options.fifos)
        if (mkfifo((fs::path(d->folder) / name).c_str(), 0644) != 0)
            throw std::runtime_error("mkfifo failed");
    for (const std::string &name : d->options.folders)
        fs::create_directory(fs::path(d->folder) / name);
    // start_process sets the ALLEGRO variable to this folder, where the library then looks for the
    // file.
    if (d->options.windowed)
        std::ofstream(fs::path(d->folder) / "allegro.cfg") << "[graphics]\ngfx_card = XWIN\n";
}

editor_run::~editor_run()
{
    // Asked to end first, so that the editor closes the library and takes
    // its shared frame with it; killed only if it does not.
    if (d->pid > 0 && !d->reap(false)) {
        kill(d->pid, SIGTERM);
        const auto until = steady::now() + END_GRACE;
        while (!d->reap(false) && steady::now() < until)
            std::this_thread::sleep_for(POLL_STEP);
        if (!d->reap(false)) {
            kill(d->pid, SIGKILL);
            d->reap(true);
        }
    }
    for (KeySym k : d->keys_down)
        XTestFakeKeyEvent(d->xd(), XKeysymToKeycode(d->xd(), k), False, CurrentTime);
    for (int b : d->buttons_down)
        XTestFakeButtonEvent(d->xd(), unsigned(b), False, CurrentTime);
    if (d->options.with_display)
        XSync(d->xd(), False);
    // The order matters: the reader ends once the editor's side of the terminal is closed, so it
    // is joined after the process has gone and before the descriptor it reads is closed.
    if (d->reader.joinable())
        d->reader.join();
    if (d->master >= 0)
        close(d->master);
    std::error_code ignored;
    // A folder given by the test stays, so that another run can go on in it. Errors are dropped,
    // as a destructor must not throw.
    if (d->options.folder.empty())
        fs::remove_all(d->folder, ignored);
    delete d;
}

bool editor_run::start_process()
{
    // An editor already started is kept, so start_to_first_frame may follow a call of this one.
    if (d->pid > 0)
        return true;
    // The private server is brought up here, before the fork, so that it belongs to the test
    // process and not to the editor's child.
    const std::string display = d->options.with_display ? server(d->options.display).name : d->options.display_name;
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    // Looked up before the fork, so that an unknown user makes this function return false instead
    // of ending as an odd exit code of the child.
    const passwd *as = d->options.user.empty() ? nullptr : getpwnam(d->options.user.c_str());
    if (!d->options.user.empty() && !as)
        return false;
    const uid_t uid = as ? as->pw_uid : 0;
    const gid_t gid = as ? as->pw_gid : 0;
    const pid_t pid = forkpty(&d->master, nullptr, nullptr, &size);
    if (pid < 0)
        return false;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (chdir(d->folder.c_str()) != 0)
            _exit(126);
        // Only the input is replaced; the output stays on the terminal and is still read as the
        // console.
        const int no_input = d->options.stdin_terminal ? -1 : open("/dev/null", O_RDONLY);
        if (no_input >= 0)
            dup2(no_input, STDIN_FILENO);
        if (display.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", display.c_str(), 1);
        if (d->options.windowed)
            setenv("ALLEGRO", d->folder.c_str(), 1);
        // Set after DISPLAY and ALLEGRO, so a test's own value for either wins.
        for (const auto &[name, value] : d->options.environment)
            setenv(name.c_str(), value.c_str(), 1);
        // Only the soft limit is lowered; the hard one stays open, or it could not be raised
        // again.
        const rlimit file_size{d->options.file_size_limit, RLIM_INFINITY};  // the test raises it again
        if (d->options.file_size_limit > 0 && setrlimit(RLIMIT_FSIZE, &file_size) != 0)
            _exit(126);
        // The groups go first, since after setuid the process no longer has the right to change
        // them. Any step that fails ends the child, so the editor never runs as the wrong user.
        if (as && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
            _exit(126);
        std::vector<char *> argv = {const_cast<char *>(d->options.binary.c_str())};
        for (const std::string &arg : d->options.args)
            argv.push_back(const_cast<char *>(arg.c_str()));
        argv.push_back(nullptr);
        // The path is used as given, without a search through PATH, and a relative one counts from
        // the run's folder, as chdir has been called by now.
        execv(argv[0], argv.data());
        _exit(127);
    }
    d->pid = pid;
    log_editor_pid(pid);
    // Started right after the fork, so that the terminal's buffer is emptied while the editor
    // writes and cannot fill up and stop it.
    d->reader = std::thread([this] { d->read_console(); });
    return true;
}

bool editor_run::wait_console(const std::string &text, milliseconds timeout)
{
    std::unique_lock<std::mutex> g(d->lock);
    // Searches all the text since the start, so something printed before the call is found at
    // once. The wait also ends when the console closes; the text is then looked for once more,
    // which tells the two endings apart.
    return d->grew.wait_for(g, timeout, [&] {
        return d->console.find(text) != std::string::npos || d->console_closed;
    }) && d->console.find(text) != std::string::npos;
}

void editor_run::console_key(char c)
{
    // A key typed before the editor turns echo and line mode off would wait
    // for a newline, so give it a moment to get there.
    const auto until = steady::now() + RAW_MODE_TIMEOUT;
    termios t{};
    // The settings read through the master are those the editor made on its side. If line mode is
    // still on after the timeout, the key is sent all the same.
    while (steady::now() < until && tcgetattr(d->master, &t) == 0 && (t.c_lflag & ICANON))
        std::this_thread::sleep_for(POLL_STEP);
    (void)!write(d->master, &c, 1);
}

int editor_run::wait_exit(milliseconds timeout)
{
    const auto until = steady::now() + timeout;
    // Asks at least once, so an editor that has already ended gives its code even with a timeout
    // of 0. One never started, or still running at the end, gives -1.
    while (!d->reap(false)) {
        if (d->pid < 0 || steady::now() >= until)
            return -1;
        std::this_thread::sleep_for(POLL_STEP);
    }
    // The last output can still be on its way when the process is gone, and callers look for their
    // text in the console straight after this.
    d->finish_console(milliseconds(2000));
    return d->exit_code;
}

bool editor_run::running() const { return d->pid > 0 && !d->reap(false); }

int editor_run::pid() const { return d->pid; }

std::string editor_run::console() const
{
    std::lock_guard<std::mutex> g(d->lock);
    return d->console;
}

const std::string &editor_run::folder() const { return d->folder; }

bool editor_run::file_exists(const std::string &name) const
{
    return fs::exists(fs::path(d->folder) / name);
}

std::vector<uint8_t> editor_run::read_file(const std::string &name) const
{
    std::ifstream in(fs::path(d->folder) / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------- start-up

static bool startup_prompt_shown(const screen_image &s)
{
    // Any light grey pixel in the 16 character places of the prompt's line is enough, so the exact
    // wording does not matter.
    return s.count(0, 60, 127, 67, LIGHT_GREY) > 0;  // "press any key..."
}

static bool first_frame_shown(const screen_image &s)
{
    // The caption at the bottom left must have appeared and the prompt must have gone, so the
    // start screen cannot pass for the first frame.
    return s.count(0, 470, 95, 477, LIGHT_GREY) > 0 && s.count(0, 60, 127, 67, LIGHT_GREY) == 0;
}

bool editor_run::start_to_first_frame(char answer)
{
    if (!start_process() || !wait_console("Press a key to start", BANNER_TIMEOUT))
        return false;
    // The editor's window covers the screen and takes focus from the pointer.
    move(NEUTRAL_X, NEUTRAL_Y);
    console_key(answer);
    if (d->options.picture_scale > 1) {
        // A scaled picture lies somewhere on the larger screen, so its window has to be found
        // before coordinates mean anything. The pointer is then moved again, as the first move
        // counted from the screen's corner.
        if (!d->locate_picture())
            return false;
        move(NEUTRAL_X, NEUTRAL_Y);
    }
    if (!wait_screen(startup_prompt_shown, STARTUP_TIMEOUT))
        return false;
    // The pointer rests at the neutral place already, and a motion to the same place would be
    // none; one pixel aside and back makes two real ones.
    move(NEUTRAL_X + 1, NEUTRAL_Y + 1);
    move(NEUTRAL_X, NEUTRAL_Y);
    tap(XK_space);
    if (!wait_screen(first_frame_shown, STARTUP_TIMEOUT))
        return false;
    // The pointer must be live in the loop: a first motion can be lost while
    // the library settles its pointer, which would leave mouse_x stale.
    return point_at(NEUTRAL_X - 20, NEUTRAL_Y - 20) && point_at(NEUTRAL_X, NEUTRAL_Y) && running();
}

bool editor_run::point_at(int x, int y)
{
    // The line as the editor draws it. The spaces after each number matter: they must be blank on
    // the screen, so a wait for 24 is not met by 240.
    const std::string reads = "mouse_x: " + std::to_string(x) + "  mouse_y: " + std::to_string(y) + "  ";
    const auto shown = [&](const screen_image &s) { return s.text_at(165, 460, reads); };
    for (int attempt = 0; attempt < POINTER_ATTEMPTS; ++attempt) {
        if (attempt > 0)
            move(x > 0 ? x - 1 : x + 1, y > 0 ? y - 1 : y + 1);  // so the next motion is a real change
        move(x, y);
        if (wait_screen(shown, POINTER_TIMEOUT))
            return true;
    }
    return false;
}

// Sends WM_DELETE_WINDOW to every top-level window that takes it, as a
// window manager does when its close button is pressed.
void editor_run::close_window()
{
    // The connection is taken first because the local d on the next line hides the member of that
    // name.
    Display *const shown = d->xd();
    Display *d = shown;
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom delete_window = XInternAtom(d, "WM_DELETE_WINDOW", False);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) {
        Atom *taken = nullptr;
        int n = 0;
        if (!XGetWMProtocols(d, children[i], &taken, &n))
            continue;
        // A window is asked only if it lists the protocol.
        const bool closable = std::find(taken, taken + n, delete_window) != taken + n;
        XFree(taken);
        if (!closable)
            continue;
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = children[i];
        ev.xclient.message_type = protocols;
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = long(delete_window);
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, children[i], False, NoEventMask, &ev);
    }
    if (children)
        XFree(children);
    XSync(d, False);
}

void editor_run::send_signal(int number)
{
    // running() collects an editor that has ended, so the signal cannot reach a process that has
    // been given the same pid since.
    if (running())
        kill(d->pid, number);
}

int editor_run::quit_with_escape()
{
    // Escape is held until the editor has ended, so no pass can miss it, and let go afterwards for
    // the sake of the next run. The result is the exit code, or -1 if it did not end within 15
    // seconds.
    key_down(XK_Escape);
    const int code = wait_exit(EXIT_TIMEOUT);
    key_up(XK_Escape);
    return code;
}

// ---------------------------------------------------------------- input

void editor_run::key_down(KeySym sym)
{
    const KeyCode code = XKeysymToKeycode(d->xd(), sym);
    // A missing key fails the test here by name, instead of later as a wait that times out for no
    // visible reason.
    if (code == 0) {
        ADD_FAILURE() << "the private display has no key for keysym " << sym;
        return;
    }
    XTestFakeKeyEvent(d->xd(), code, True, CurrentTime);
    XSync(d->xd(), False);
    // Remembered until key_up, so that a test that stops in between leaves no key pressed.
    d->keys_down.insert(sym);
}

void editor_run::key_up(KeySym sym)
{
    const KeyCode code = XKeysymToKeycode(d->xd(), sym);
    if (code == 0)
        return;
    XTestFakeKeyEvent(d->xd(), code, False, CurrentTime);
    XSync(d->xd(), False);
    d->keys_down.erase(sym);
}

void editor_run::tap(KeySym sym, milliseconds hold)
{
    // The key is down for the whole hold, so that a pass of the editor falls into it, and the gap
    // keeps it apart from the next input.
    key_down(sym);
    std::this_thread::sleep_for(hold);
    key_up(sym);
    std::this_thread::sleep_for(INPUT_GAP);
}

// From picture to screen pixels: with the picture at (10, 20) and scale 2, (320, 240) becomes
// (650, 500).
void editor_run::move(int x, int y) { move_on_screen(d->picture_x + x * d->scale, d->picture_y + y * d->scale); }

void editor_run::move_on_screen(int x, int y)
{
    XTestFakeMotionEvent(d->xd(), DefaultScreen(d->xd()), x, y, CurrentTime);
    XSync(d->xd(), False);
    std::this_thread::sleep_for(INPUT_GAP);
}

void editor_run::picture_origin(int *x, int *y) const
{
    *x = d->picture_x;
    *y = d->picture_y;
}

void editor_run::button_down(int button)
{
    XTestFakeButtonEvent(d->xd(), unsigned(button), True, CurrentTime);
    XSync(d->xd(), False);
    d->buttons_down.insert(button);
}

void editor_run::button_up(int button)
{
    XTestFakeButtonEvent(d->xd(), unsigned(button), False, CurrentTime);
    XSync(d->xd(), False);
    d->buttons_down.erase(button);
}

void editor_run::click(int x, int y, int button)
{
    move(x, y);
    button_down(button);
    // Long enough for the editor to find the button down in one of its passes; quick_click leaves
    // this out.
    std::this_thread::sleep_for(milliseconds(60));
    button_up(button);
    std::this_thread::sleep_for(INPUT_GAP);
}

void editor_run::quick_tap(KeySym sym)
{
    const KeyCode code = XKeysymToKeycode(d->xd(), sym);
    if (code == 0) {
        ADD_FAILURE() << "the private display has no key for keysym " << sym;
        return;
    }
    // Press and release go out together with no pause, so both can fall between two passes of the
    // editor. Nothing is added to keys_down, as the key is up again at once.
    XTestFakeKeyEvent(d->xd(), code, True, CurrentTime);
    XTestFakeKeyEvent(d->xd(), code, False, CurrentTime);
    XSync(d->xd(), False);
    std::this_thread::sleep_for(INPUT_GAP);
}

void editor_run::quick_click(int x, int y, int button)
{
    // Motion, press and release in one burst. move is not used because its pause would split them.
    XTestFakeMotionEvent(d->xd(), DefaultScreen(d->xd()), d->picture_x + x * d->scale, d->picture_y + y * d->scale,
                         CurrentTime);
    XTestFakeButtonEvent(d->xd(), unsigned(button), True, CurrentTime);
    XTestFakeButtonEvent(d->xd(), unsigned(button), False, CurrentTime);
    XSync(d->xd(), False);
    std::this_thread::sleep_for(INPUT_GAP);
}

void editor_run::drag(int x0, int y0, int x1, int y1, int button, int steps)
{
    move(x0, y0);
    button_down(button);
    std::this_thread::sleep_for(INPUT_GAP);
    for (int i = 1; i <= steps; ++i)
        move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    std::this_thread::sleep_for(INPUT_GAP);
    button_up(button);
    std::this_thread::sleep_for(INPUT_GAP);
}

// ---------------------------------------------------------------- screen

screen_image editor_run::screenshot() const
{
    return grab_picture(d->xd(), d->picture_x, d->picture_y, d->scale);
}

area_image editor_run::screenshot_area(int x, int y, int w, int h) const { return grab_area(x, y, w, h); }

bool editor_run::wait_screen(const std::function<bool(const screen_image &)> &pred, milliseconds timeout,
                             screen_image *last) const
{
    const auto until = steady::now() + timeout;
    for (;;) {
        // Looks at least once, even with a timeout of 0. pred runs on every picture taken, so one
        // that counts or remembers must expect several calls.
        screen_image shot = screenshot();
        const bool ok = pred(shot);
        // An editor that has ended draws nothing more, so the wait stops early. last receives the
        // picture that ended the wait, also on failure, and pred's answer for that same picture is
        // returned.
        if (ok || steady::now() >= until || (d->pid > 0 && !running())) {
            if (last)
                *last = std::move(shot);
            return ok;
        }
        std::this_thread::sleep_for(POLL_STEP);
    }
}

void editor_run::settle(milliseconds ms) const { std::this_thread::sleep_for(ms); }

}  // namespace e2e
