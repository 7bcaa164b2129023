// Start-up and quit of the running editor, timed phase by phase on a
// private Xvfb (640 x 480 x 16), with its peak memory: from the start to
// the banner, from the console key to the disclaimer (the library set up
// and the datafiles loaded), from the disclaimer key to the first frame,
// and from Escape to the end of the process. TESSARN_STARTUP_ROUNDS sets
// the runs (default 5), TESSARN_STARTUP_TILES names a tile.dat to start
// with instead of the default one, TESSARN_STARTUP_BASELINE another editor
// binary, run in turn with this one, and TESSARN_STARTUP_EDITOR another
// binary in place of this build's. Medians are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e_harness.h"

namespace {

using namespace std::chrono_literals;
using steady = std::chrono::steady_clock;

constexpr auto PHASE_TIMEOUT = 30s;
constexpr uint16_t LIGHT_GREY = 0xf7be;
constexpr int PHASES = 4;
const char *const PHASE_NAMES[PHASES] = {"to banner", "set-up+load", "to 1st frame", "quit"};

int env_or(const char *name, int fallback)
{
    const char *v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

bool prompt_shown(const e2e::screen_image &s) { return s.count(0, 60, 127, 67, LIGHT_GREY) > 0; }
bool first_frame_shown(const e2e::screen_image &s)
{
    return s.count(0, 470, 95, 477, LIGHT_GREY) > 0 && s.count(0, 60, 127, 67, LIGHT_GREY) == 0;
}

// Screenshots as fast as they come, so the phase ends within one screenshot of the change.
double seconds_until(const e2e::editor_run &run, bool (*shown)(const e2e::screen_image &), steady::time_point t0)
{
    while (steady::now() - t0 < PHASE_TIMEOUT)
        if (shown(run.screenshot()))
            return std::chrono::duration<double>(steady::now() - t0).count();
    return -1;
}

long peak_kib(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

struct timing {
    double phase[PHASES];
    long peak = -1;
};

bool run_once(const std::string &binary, const std::vector<uint8_t> &tiles, timing &t)
{
    e2e::run_options options;
    options.binary = binary;
    if (!tiles.empty()) {
        options.copy_tiles = false;
        options.files = {{"tile.dat", tiles}};
    }
    e2e::editor_run run(options);
    steady::time_point t0 = steady::now();
    if (!run.start_process() || !run.wait_console("Press a key to start", PHASE_TIMEOUT))
        return false;
    t.phase[0] = std::chrono::duration<double>(steady::now() - t0).count();
    run.move(320, 240);
    run.console_key(' ');
    t.phase[1] = seconds_until(run, prompt_shown, steady::now());
    run.move(321, 241);
    run.move(320, 240);
    std::this_thread::sleep_for(100ms);
    run.key_down(XK_space);
    t.phase[2] = seconds_until(run, first_frame_shown, steady::now());
    run.key_up(XK_space);
    t.peak = peak_kib(run.pid());
    std::this_thread::sleep_for(300ms);
    run.key_down(XK_Escape);
    t0 = steady::now();
    while (run.running() && steady::now() - t0 < PHASE_TIMEOUT)
        std::this_thread::sleep_for(1ms);
    t.phase[3] = std::chrono::duration<double>(steady::now() - t0).count();
    run.key_up(XK_Escape);
    return t.phase[1] >= 0 && t.phase[2] >= 0 && run.wait_exit(5s) == 0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void print_medians(const std::string &name, const std::vector<timing> &runs)
{
    std::printf("  %-10s", name.c_str());
    double total = 0;
    for (int p = 0; p < PHASES; ++p) {
        std::vector<double> v;
        for (const timing &t : runs)
            v.push_back(t.phase[p]);
        std::printf(" %12.3f", median(v));
        if (p < PHASES - 1)
            total += median(v);
    }
    std::vector<double> peaks;
    for (const timing &t : runs)
        peaks.push_back(double(t.peak));
    std::printf(" %12.3f %10.1f\n", total, median(peaks) / 1024.0);
}

std::vector<uint8_t> file_bytes(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main()
{
    const int rounds = env_or("TESSARN_STARTUP_ROUNDS", 5);
    const char *tiles_path = std::getenv("TESSARN_STARTUP_TILES");
    const char *baseline = std::getenv("TESSARN_STARTUP_BASELINE");
    const std::vector<uint8_t> tiles = tiles_path ? file_bytes(tiles_path) : std::vector<uint8_t>{};
    const char *editor = std::getenv("TESSARN_STARTUP_EDITOR");
    std::vector<std::pair<std::string, std::string>> editors = {{"editor", editor ? editor : ""}};
    if (baseline)
        editors.push_back({"baseline", baseline});
    std::vector<std::vector<timing>> runs(editors.size());
    for (int r = 0; r < rounds; ++r)
        for (size_t e = 0; e < editors.size(); ++e) {
            timing t{};
            if (!run_once(editors[e].second, tiles, t)) {
                std::fprintf(stderr, "round %d, %s: a run failed\n", r + 1, editors[e].first.c_str());
                return 1;
            }
            runs[e].push_back(t);
        }
    std::printf("Start-up and quit on Xvfb 640x480x16, %s, seconds, median of %d runs in turn:\n",
                tiles_path ? tiles_path : "default datafiles", rounds);
    std::printf("  %-10s", "");
    for (const char *name : PHASE_NAMES)
        std::printf(" %12s", name);
    std::printf(" %12s %10s\n", "start-up", "peak MiB");
    for (size_t e = 0; e < editors.size(); ++e)
        print_medians(editors[e].first, runs[e]);
    if (baseline)
        std::printf("baseline: %s\n", baseline);
    return 0;
}
