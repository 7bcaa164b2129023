#include "app/kept_offer.h"

#include <allegro.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>

#include "io/printable_text.h"
#include "app/start_level.h"
#include "map/kept_work.h"
#include "map/map_path.h"

constexpr int SCREEN_LINE_CHARS = 80;  // characters of the 8-pixel font across 640 pixels

static bool restore_asked = false;       // R was pressed at the wait that offers the work
static char screen_line[SCREEN_LINE_CHARS + 1] = "";  // the screen's offer, empty when none

static std::string when_text(std::time_t when)
{
    char text[32];
    std::tm local{};
    localtime_r(&when, &local);
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

static std::string name_of(const kept_run &run) { return run.journal.empty() ? run.copy : run.journal; }

static std::string what_of(const kept_run &run)
{
    return run.journal.empty() ? "a map copy" : std::to_string(run.steps) + (run.steps == 1 ? " step" : " steps");
}

static void say_newest(const kept_run &run)
{
    // The copy in the first slot alone is already named by the banner's reminder.
    if (run.journal.empty() && run.slot == FIRST_RUN_SLOT)
        return;
    std::printf("Kept from a run that ended without a save: %s, last written %s, in %s. R brings them back\n",
                what_of(run).c_str(), when_text(run.when).c_str(), escaped(name_of(run)).c_str());
}

static void say_others(const run_slots &slots)
{
    for (const std::string &journal : slots.running)
        std::printf("Another editor is running on %s (its journal is %s); this run keeps its own changes in %s "
                    "and %s\n",
                    escaped(map_path()).c_str(), escaped(journal).c_str(),
                    escaped(journal_path_of(slots.own_slot)).c_str(), escaped(recovery_path_of(slots.own_slot)).c_str());
    for (size_t i = 1; i < slots.kept.size(); ++i)
        std::printf("Older kept changes: %s, %s, in %s\n", what_of(slots.kept[i]).c_str(),
                    when_text(slots.kept[i].when).c_str(), escaped(name_of(slots.kept[i])).c_str());
    for (const std::string &path : slots.removed)
        std::printf("Removed %s, the oldest kept changes, to keep at most %d\n", escaped(path).c_str(), KEPT_SLOTS);
}

void offer_kept_work()
{
    const run_slots &slots = start_opening().slots;
    if (!slots.kept.empty()) {
        say_newest(slots.kept.front());
        const kept_run &run = slots.kept.front();
        std::snprintf(screen_line, sizeof screen_line, "R brings back %s kept %s", what_of(run).c_str(),
                      when_text(run.when).c_str());
    }
    say_others(slots);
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
