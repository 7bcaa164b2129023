#include "app/kept_offer.h"

#include <allegro.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "io/printable_text.h"
#include "app/start_level.h"
#include "map/kept_work.h"
#include "map/map_path.h"

constexpr int SCREEN_LINE_CHARS = 80;  // characters of the 8-pixel font across 640 pixels

static bool restore_asked = false;       // R was pressed at the wait that offers the work
static char screen_line[SCREEN_LINE_CHARS + 1] = "";  // the screen's offer, empty when none

// Where the work is kept, and the level it was kept for when that is another.
static std::string name_of(const kept_run &run)
{
    const std::string &name = run.journal.empty() ? run.copy : run.journal;
    return run.other_level.empty() ? name : name + ", kept for " + run.other_level;
}

static void say_newest(const kept_run &run)
{
    // The copy in the first slot alone is already named by the banner's reminder.
    if (run.journal.empty() && run.slot == FIRST_RUN_SLOT)
        return;
    std::printf("Kept from a run that ended without a save: %s, last written %s, in %s. R brings them back\n",
                kept_work_what(run).c_str(), kept_work_when(run).c_str(), escaped(name_of(run)).c_str());
}

// Files at names of kept work that this editor did not write, and where this run's work goes instead.
static void say_left_alone(const run_slots &slots)
{
    for (const left_file &file : slots.left_alone)
        std::printf("%s is left as it is: %s\n", escaped(file.path).c_str(), escaped(file.why).c_str());
    if (slots.own_slot == 0)
        std::printf("No slot of kept work beside %s is free: this run's changes are not journalled\n",
                    escaped(map_path()).c_str());
    else if (!slots.left_alone.empty() && slots.running.empty() && slots.own_slot != FIRST_RUN_SLOT)
        std::printf("This run keeps its changes in %s and %s\n", escaped(journal_path_of(slots.own_slot)).c_str(),
                    escaped(recovery_path_of(slots.own_slot)).c_str());
}

static void say_others(const run_slots &slots)
{
    for (const std::string &journal : slots.running)
        std::printf("Another editor is running on %s (its journal is %s); this run keeps its own changes in %s "
                    "and %s\n",
                    escaped(map_path()).c_str(), escaped(journal).c_str(),
                    escaped(journal_path_of(slots.own_slot)).c_str(), escaped(recovery_path_of(slots.own_slot)).c_str());
    for (size_t i = 1; i < slots.kept.size(); ++i)
        std::printf("Older kept changes: %s, %s, in %s\n", kept_work_what(slots.kept[i]).c_str(),
                    kept_work_when(slots.kept[i]).c_str(), escaped(name_of(slots.kept[i])).c_str());
    for (const std::string &path : slots.removed)
        std::printf("Removed %s, the oldest kept changes, to keep at most %d\n", escaped(path).c_str(), KEPT_SLOTS);
}

void offer_kept_work()
{
    const run_slots &slots = start_opening().slots;
    if (!slots.kept.empty()) {
        say_newest(slots.kept.front());
        const kept_run &run = slots.kept.front();
        std::snprintf(screen_line, sizeof screen_line, "R brings back %s kept %s%s", kept_work_what(run).c_str(),
                      kept_work_when(run).c_str(), run.other_level.empty() ? "" : " for another level");
    }
    say_others(slots);
    say_left_alone(slots);
}

void answer_on_console(int key)
{
    if (isatty(STDIN_FILENO))
        restore_asked = std::toupper(key) == 'R';
}

const char *offer_screen_line() { return isatty(STDIN_FILENO) ? "" : screen_line; }

void answer_on_screen(int scancode)
{
    if (!isatty(STDIN_FILENO))
        restore_asked = scancode == KEY_R;
}

void answer_kept_work() { settle_kept_work(start_opening(), restore_asked); }
