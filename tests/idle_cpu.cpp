// Idle CPU of the running editor against the bare vsync-and-blit loop, both
// on the same private Xvfb (640 x 480 x 16), measured the same way in one
// run: utime + stime from /proc/PID/stat over a fixed span after start-up.
// TESSARN_IDLE_SECONDS sets the span (default 10), TESSARN_IDLE_ROUNDS how
// often the pair is measured in turn (default 1); TESSARN_IDLE_BASELINE may
// name another editor binary, an older build say, measured in each round too.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e_harness.h"

namespace {

using namespace std::chrono_literals;
using steady = std::chrono::steady_clock;

constexpr auto SETTLE = 2s;  // lets start-up work finish before the span begins
constexpr int UTIME_FIELD = 14;  // fields of /proc/PID/stat, counted from 1

int env_or(const char *name, int fallback)
{
    const char *v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// CPU time of the whole process, all threads, in seconds; -1 if it is gone.
double cpu_seconds(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return -1;
    // The command name may hold blanks; the fields after it are counted from its closing parenthesis.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int n = 3; n <= UTIME_FIELD + 1 && fields >> field; ++n) {
        if (n == UTIME_FIELD)
            utime = std::stol(field);
        if (n == UTIME_FIELD + 1)
            stime = std::stol(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Percent of one core the process used over the span, after settling.
double idle_percent(int pid, std::chrono::seconds span)
{
    std::this_thread::sleep_for(SETTLE);
    const double cpu0 = cpu_seconds(pid);
    const auto t0 = steady::now();
    std::this_thread::sleep_for(span);
    const double cpu1 = cpu_seconds(pid);
    const double wall = std::chrono::duration<double>(steady::now() - t0).count();
    return cpu0 < 0 || cpu1 < 0 ? -1 : 100.0 * (cpu1 - cpu0) / wall;
}

double measure_bare_loop(std::chrono::seconds span)
{
    e2e::run_options options;
    options.binary = VSYNC_BLIT_LOOP_BINARY;
    e2e::editor_run run(options);
    if (!run.start_process() || !run.wait_console("vsync loop running", 15s))
        return -1;
    return idle_percent(run.pid(), span);
}

// The editor past both start-up prompts, its pointer resting on the map.
double measure_editor(std::chrono::seconds span, const std::string &binary = {})
{
    e2e::run_options options;
    options.binary = binary;
    e2e::editor_run run(options);
    if (!run.start_to_first_frame()) {
        std::fprintf(stderr, "the editor did not start:\n%s\n", run.console().c_str());
        return -1;
    }
    return idle_percent(run.pid(), span);
}

struct figures {
    double bare = 0, editor = 0, baseline = 0;
};

void print_row(const std::string &label, const figures &f, bool with_baseline)
{
    std::printf("  %-6s %15.2f%% %9.2f%% %7.2fx", label.c_str(), f.bare, f.editor, f.editor / f.bare);
    if (with_baseline)
        std::printf(" %9.2f%% %7.2fx", f.baseline, f.baseline / f.bare);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main()
{
    const std::chrono::seconds span(env_or("TESSARN_IDLE_SECONDS", 10));
    const int rounds = env_or("TESSARN_IDLE_ROUNDS", 1);
    const char *baseline = std::getenv("TESSARN_IDLE_BASELINE");
    std::printf("Idle CPU on Xvfb 640x480x16, %% of one core over %lld s after start-up:\n",
                static_cast<long long>(span.count()));
    std::printf("  %-6s %16s %10s %8s", "round", "vsync+blit loop", "editor", "ratio");
    if (baseline)
        std::printf(" %10s %8s  (%s)", "baseline", "ratio", baseline);
    std::printf("\n");
    figures sum;
    for (int r = 1; r <= rounds; ++r) {
        figures f;
        f.bare = measure_bare_loop(span);
        f.editor = measure_editor(span);
        if (baseline)
            f.baseline = measure_editor(span, baseline);
        if (f.bare <= 0 || f.editor < 0 || f.baseline < 0) {
            std::fprintf(stderr, "a measurement failed\n");
            return 1;
        }
        print_row(std::to_string(r), f, baseline);
        sum.bare += f.bare / rounds, sum.editor += f.editor / rounds, sum.baseline += f.baseline / rounds;
    }
    if (rounds > 1)
        print_row("mean", sum, baseline);
    return 0;
}
