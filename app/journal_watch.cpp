#include "app/journal_watch.h"

#include <cstdio>
#include <string>

#include "io/printable_text.h"
#include "map/journal.h"
#include "map/map_path.h"
#include "view/readout.h"

constexpr char NOT_JOURNALLED[] = "Not journalled: ";     // the readout line while writes fail, then the reason
constexpr char JOURNALLED_AGAIN[] = "Journalled again";   // the readout line's message once one succeeds

static journal_health told;  // what the console and the readout line last said

void watch_journal()
{
    const journal_health now = journal_health_now();
    if (now.writing == told.writing && now.reason == told.reason)
        return;
    if (now.writing) {
        std::printf("Journalled again: %s holds every change\n", escaped(journal_path()).c_str());
        show_readout_state("");
        show_readout_message(JOURNALLED_AGAIN);
    } else {
        std::printf("%s%s. The changes stay in memory and the editor tries again at each step and every "
                    "second; until a write succeeds, a crash loses the changes since the last one\n",
                    NOT_JOURNALLED, escaped(now.reason).c_str());
        show_readout_state(NOT_JOURNALLED + readout_reason(now.reason));
    }
    std::fflush(stdout);
    told = now;
}
