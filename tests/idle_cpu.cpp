// Idle CPU of the running editor against the bare loops (vsync and blit,
// vsync only, sleep only), all on the same private Xvfb (640 x 480 x 16)
// and measured side by side over the same span, so that whatever else the machine does weighs on both
// alike: utime + stime from /proc/PID/stat. TESSARN_IDLE_SECONDS sets the
// span (default 10), TESSARN_IDLE_ROUNDS how often it is repeated with
// fresh processes (default 1; more rounds end with each column's mean and
// median and the rounds' median ratio); TESSARN_IDLE_BASELINE may name another
// editor binary, an older build say, measured the same way after it.
// TESSARN_IDLE_SCALE=2 (or 3, 4) measures the editor at --scale 2 in a
// window under openbox on a 1600 x 1200 screen (larger for 3 and 4) beside
// the loop presenting a frame of the enlarged size in a window the same way.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e_harness.h"
#include "tests/vsync_blit_loop.h"

namespace {

using namespace std::chrono_literals;
using steady = std::chrono::steady_clock;

constexpr auto SETTLE = 2s;      // lets start-up work finish before the span begins
constexpr auto LOOP_START_TIMEOUT = 15s;
constexpr int UTIME_FIELD = 14;  // fields of /proc/PID/stat, counted from 1
constexpr int FRAME_W = 640, FRAME_H = 480;
constexpr int ROOM_W = 320, ROOM_H = 240;  // screen pixels beyond the enlarged frame, for the desktop

int scale = 1;  // TESSARN_IDLE_SCALE: the editor's --scale, 1 to 4; 1 as the editor runs without it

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

struct subject {
    std::string name;
    std::unique_ptr<e2e::editor_run> run;
    double cpu_start = 0;
    double percent = -1;  // of one core over the span
};

// An editor past both start-up prompts, its pointer resting on the map.
bool start_editor(subject &s, const std::string &binary)
{
    e2e::run_options options;
    options.binary = binary;
    if (scale > 1) {
        options.args = {"--scale", std::to_string(scale)};
        options.windowed = true;
        options.picture_scale = scale;
    }
    s.run = std::make_unique<e2e::editor_run>(options);
    if (s.run->start_to_first_frame())
        return true;
    std::fprintf(stderr, "%s did not start:\n%s\n", s.name.c_str(), s.run->console().c_str());
    return false;
}

// Started last, so their windows lie on top and the editors' input stays untouched.
bool start_bare_loop(subject &s, const char *loop)
{
    e2e::run_options options;
    options.binary = VSYNC_BLIT_LOOP_BINARY;
    if (scale > 1) {
        options.args = {std::to_string(scale * FRAME_W), std::to_string(scale * FRAME_H)};
        options.windowed = true;
    }
    s.run = std::make_unique<e2e::editor_run>(options);
    setenv(BARE_LOOP_VARIABLE, loop, 1);  // the loop started next inherits it
    const bool started = s.run->start_process();
    unsetenv(BARE_LOOP_VARIABLE);
    return started && s.run->wait_console(VSYNC_LOOP_READY, LOOP_START_TIMEOUT);
}

const char *const BARE_LOOPS[] = {LOOP_VSYNC_BLIT, LOOP_VSYNC_ONLY, LOOP_SLEEP_ONLY};
constexpr size_t SUBJECTS = 1 + std::size(BARE_LOOPS);

// Starts the editor and then the loops, and measures all over one span;
// percent of one core for the editor and each loop, or nothing.
std::vector<double> measure_round(const std::string &editor_binary, std::chrono::seconds span)
{
    std::vector<subject> subjects(SUBJECTS);
    subjects[0].name = editor_binary.empty() ? "editor" : editor_binary;
    if (!start_editor(subjects[0], editor_binary))
        return {};
    for (size_t l = 0; l < std::size(BARE_LOOPS); ++l) {
        subjects[l + 1].name = BARE_LOOPS[l];
        if (!start_bare_loop(subjects[l + 1], BARE_LOOPS[l]))
            return {};
    }
    std::this_thread::sleep_for(SETTLE);
    for (subject &s : subjects)
        s.cpu_start = cpu_seconds(s.run->pid());
    const auto t0 = steady::now();
    std::this_thread::sleep_for(span);
    const double wall = std::chrono::duration<double>(steady::now() - t0).count();
    std::vector<double> percent;
    for (subject &s : subjects) {
        const double cpu_end = cpu_seconds(s.run->pid());
        if (s.cpu_start < 0 || cpu_end < 0)
            return {};
        percent.push_back(100.0 * (cpu_end - s.cpu_start) / wall);
    }
    if (percent[1] <= 0)
        return {};
    return percent;
}

// The loops' columns, the editor's, and the editor against the vsync-and-blit loop.
void print_row(const std::string &round, const std::string &editor, const std::vector<double> &percent)
{
    std::printf("  %-6s %-10s %11.2f%% %11.2f%% %11.2f%% %9.2f%% %7.2fx\n", round.c_str(), editor.c_str(), percent[1],
                percent[2], percent[3], percent[0], percent[0] / percent[1]);
    std::fflush(stdout);
}

std::vector<double> column_means(const std::vector<std::vector<double>> &rounds)
{
    std::vector<double> mean(SUBJECTS, 0.0);
    for (const std::vector<double> &round : rounds)
        for (size_t i = 0; i < SUBJECTS; ++i)
            mean[i] += round[i] / double(rounds.size());
    return mean;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each column's median over the rounds; the row's ratio is then of the two medians.
std::vector<double> column_medians(const std::vector<std::vector<double>> &rounds)
{
    std::vector<double> medians;
    for (size_t i = 0; i < SUBJECTS; ++i) {
        std::vector<double> column;
        for (const std::vector<double> &round : rounds)
            column.push_back(round[i]);
        medians.push_back(median(column));
    }
    return medians;
}

// The median of the rounds' own ratios, with their range.
void print_ratio_median(const std::string &editor, const std::vector<std::vector<double>> &rounds)
{
    std::vector<double> ratios;
    for (const std::vector<double> &round : rounds)
        ratios.push_back(round[0] / round[1]);
    std::printf("  %-6s %-10s ratio median %.2fx, rounds %.2fx to %.2fx\n", "", editor.c_str(), median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    std::fflush(stdout);
}

}  // namespace

int main()
{
    const std::chrono::seconds span(env_or("TESSARN_IDLE_SECONDS", 10));
    const int rounds = env_or("TESSARN_IDLE_ROUNDS", 1);
    const char *baseline = std::getenv("TESSARN_IDLE_BASELINE");
    scale = std::min(env_or("TESSARN_IDLE_SCALE", 1), 4);
    if (scale > 1)
        e2e::use_server({scale * FRAME_W + ROOM_W, scale * FRAME_H + ROOM_H, true});
    std::vector<std::pair<std::string, std::string>> editors = {{"editor", ""}};
    if (baseline) {
        std::printf("baseline: %s\n", baseline);
        editors.push_back({"baseline", baseline});
    }
    if (scale > 1)
        std::printf("Idle CPU at --scale %d in a window under openbox, the loop presenting %d x %d in a window;\n",
                    scale, scale * FRAME_W, scale * FRAME_H);
    std::printf("Idle CPU on Xvfb %dx%dx16, %% of one core, each editor beside the loops over the same %lld s:\n",
                scale > 1 ? scale * FRAME_W + ROOM_W : FRAME_W, scale > 1 ? scale * FRAME_H + ROOM_H : FRAME_H,
                static_cast<long long>(span.count()));
    std::printf("  %-6s %-10s %12s %12s %12s %10s %8s\n", "round", "", "vsync+blit", "vsync only", "sleep only",
                "editor", "ratio");
    std::vector<std::vector<std::vector<double>>> rows(editors.size());  // [editor][round][subject]
    for (int r = 1; r <= rounds; ++r)
        for (size_t e = 0; e < editors.size(); ++e) {
            const std::vector<double> percent = measure_round(editors[e].second, span);
            if (percent.empty()) {
                std::fprintf(stderr, "round %d, %s: a measurement failed\n", r, editors[e].first.c_str());
                return 1;
            }
            print_row(std::to_string(r), editors[e].first, percent);
            rows[e].push_back(percent);
        }
    if (rounds > 1)
        for (size_t e = 0; e < editors.size(); ++e) {
            print_row("mean", editors[e].first, column_means(rows[e]));
            print_row("median", editors[e].first, column_medians(rows[e]));
            print_ratio_median(editors[e].first, rows[e]);
        }
    return 0;
}
