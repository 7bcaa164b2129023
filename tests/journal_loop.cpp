// Edits by the scripted session with the journal on until it is killed,
// writing each step's number on standard output once the step has ended.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "map/journal.h"
#include "map/recovery_copy.h"
#include "tests/journal_script.h"
#include "tests/level_access.h"

constexpr std::chrono::microseconds PASS_TIME(1500);  // a pass, quicker than the editor's for more steps

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: journal_loop JOURNAL SEED\n");
        return 2;
    }
    std::mt19937 rng(unsigned(std::strtoul(argv[2], nullptr, 10)));
    reset_map_state();
    fresh_level();
    start_journal(argv[1], -1);
    reset_history();
    mark_map_saved();
    for (unsigned step = 1;; ++step) {
        scripted_step(rng);
        const std::string line = std::to_string(step) + "\n";
        if (write(STDOUT_FILENO, line.data(), line.size()) < 0)
            return 1;
        std::this_thread::sleep_for(PASS_TIME);
    }
}
