/*
 * Starts a program as a child process, collects its output through a log file and ends it if it
 * hangs; the fixture's tool method does this for tessarn-map, with the log in the test's own
 * folder. Around that stand the helpers that make small input files and compare the pictures that
 * come out.
 */
#include "tests/tool_harness.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char **environ;

// The 14-byte file header and the 40-byte info header together; the pixels start right after them.
constexpr int BMP_HEADER_BYTES = 54;
constexpr int BMP_INFO_BYTES = 40;
constexpr int BMP_PIXELS_PER_METRE = 2835;  // 72 dots per inch

rgb from_565(int v)
{
    // Rounds to the nearest value, so both ends are exact: 31 gives 255, and 16 of 31 gives 131.6,
    // so 132.
    auto scaled = [](int value, int max) { return int(std::lround(value * 255.0 / max)); };
    return {scaled(v >> 11 & 31, 31), scaled(v >> 5 & 63, 63), scaled(v & 31, 31)};
}

::testing::AssertionResult same_pictures(const std::string &ours, const std::string &theirs)
{
    picture a, b;
    if (!read_png(ours, a) || !read_png(theirs, b))
        return ::testing::AssertionFailure() << "cannot read " << ours << " or " << theirs;
    // Sizes are compared first, so that each x and y of a below also exists in b.
    if (a.w != b.w || a.h != b.h)
        return ::testing::AssertionFailure() << a.w << " x " << a.h << " against " << b.w << " x " << b.h;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (!(a.at(x, y) == b.at(x, y)))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << a.at(x, y) << " against "
                                                     << b.at(x, y);
    return ::testing::AssertionSuccess();
}

std::string read_file(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void write_file(const fs::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Appends the lowest byte first, as BMP fields are stored: 54 in 4 bytes becomes 36 00 00 00 in
// hex.
static void put_le(std::string &out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char(value >> (8 * i));
}

std::string flat_bmp(rgb colour, int w, int h)
{
    // BMP rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes and a row of 12, while
    // 40 pixels take 120 and need no padding.
    const uint32_t row = (uint32_t(w) * 3 + 3) / 4 * 4, pixels = row * h;
    std::string bmp = "BM";
    put_le(bmp, BMP_HEADER_BYTES + pixels, 4), put_le(bmp, 0, 4), put_le(bmp, BMP_HEADER_BYTES, 4);
    put_le(bmp, BMP_INFO_BYTES, 4), put_le(bmp, w, 4), put_le(bmp, h, 4), put_le(bmp, 1, 2), put_le(bmp, 24, 2);
    put_le(bmp, 0, 4), put_le(bmp, pixels, 4), put_le(bmp, BMP_PIXELS_PER_METRE, 4);
    put_le(bmp, BMP_PIXELS_PER_METRE, 4), put_le(bmp, 0, 4), put_le(bmp, 0, 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            bmp += char(colour.b), bmp += char(colour.g), bmp += char(colour.r);
        bmp.append(row - uint32_t(w) * 3, '\0');
    }
    return bmp;
}

// Waits for the child to end, at most HANG_GUARD; status as waitpid gives it.
static bool ended_in_time(pid_t pid, int &status)
{
    using namespace std::chrono_literals;
    constexpr auto HANG_GUARD = 20s;
    const auto give_up = std::chrono::steady_clock::now() + HANG_GUARD;
    // With WNOHANG, waitpid returns 0 while the child still runs, so this polls every 5 ms.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > give_up)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

run_result run_program(const std::vector<std::string> &argv, const fs::path &log, const fs::path &dir,
                       const std::vector<std::string> &extra_env)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!dir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    // The actions run in the order added, so the child opens log after changing to dir, while
    // read_file opens it from the parent's folder. With dir given, log must therefore be an
    // absolute path.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // These hold pointers into the strings of argv, environ and extra_env, which must stay
    // unchanged until the spawn; each list ends with a null pointer.
    std::vector<char *> args, env;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    // An added variable takes the place of the inherited one of its name.
    const auto added = [&](const char *e) {
        // The name is compared together with its equals sign, so adding PATH=x does not drop an
        // inherited PATHS.
        const std::string name(e, std::strcspn(e, "="));
        return std::any_of(extra_env.begin(), extra_env.end(),
                           [&](const std::string &x) { return x.compare(0, name.size() + 1, name + "=") == 0; });
    };
    for (char **e = environ; *e; ++e)
        if (!added(*e))
            env.push_back(*e);
    for (const std::string &e : extra_env)
        env.push_back(const_cast<char *>(e.c_str()));
    env.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {-1, "cannot start " + argv[0]};
    if (!ended_in_time(pid, status)) {
        // A killed child must still be waited for, or it would remain as a zombie.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return {RUN_HUNG, "hung"};
    }
    // A child ended by a signal has no exit code and gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(log)};
}

void start_library()
{
    static bool started = false;
    if (!started) {
        install_allegro(SYSTEM_NONE, &errno, std::atexit);
        set_color_depth(16);
        // Red goes in the top five bits, so pure red is 0xF800, the layout from_565 takes apart.
        _rgb_r_shift_16 = 11;
        _rgb_g_shift_16 = 5;
        _rgb_b_shift_16 = 0;
        started = true;
    }
}

void tool_folder_test::SetUp()
{
    char name[] = "/tmp/tessarn-tool-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
}

void tool_folder_test::TearDown() { fs::remove_all(dir); }

run_result tool_folder_test::tool(const std::vector<std::string> &args, const fs::path &cwd)
{
    std::vector<std::string> argv = {TESSARN_MAP_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, dir / "tool.log", cwd);
}

std::string base64(const std::string &bytes)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Three bytes make 24 bits and four digits; missing bytes count as zero and their digits
    // become equals signs, so "M" gives "TQ==". The uint8_t casts keep bytes above 127 from
    // turning negative.
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = uint8_t(bytes[i]) << 16;
        n |= i + 1 < bytes.size() ? uint8_t(bytes[i + 1]) << 8 : 0;
        n |= i + 2 < bytes.size() ? uint8_t(bytes[i + 2]) : 0;
        text += digits[n >> 18 & 63];
        text += digits[n >> 12 & 63];
        text += i + 1 < bytes.size() ? digits[n >> 6 & 63] : '=';
        text += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return text;
}
