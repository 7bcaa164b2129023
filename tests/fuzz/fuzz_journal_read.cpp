// Reads journals of any bytes: nothing read outside the input, and every
// record the reader takes applies to the level the records before it
// leave, forward as replayed and, for a step, backward as undo would.
#include <cstdint>
#include <cstdlib>

#include "map/edit_history.h"
#include "map/journal_record.h"

static void check(bool holds)
{
    if (!holds)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const journal_contents got = read_journal(data, size);
    check(got.has_base == !got.entries.empty());
    if (!got.has_base)
        return 0;
    level lv = got.base;
    for (const journal_entry &e : got.entries) {
        if (e.kind == journal_kind::base || e.kind == journal_kind::saved || e.kind == journal_kind::about)
            continue;
        const bool backward = e.kind == journal_kind::undo;
        check(apply_step(lv, e.words.data(), e.words.size(), backward));
        check(lv.content == level_content(lv));
    }
    const journal_maps maps = replay_journal(got);
    check(maps.lv.content == lv.content && maps.lv.layers.size() == lv.layers.size());
    return 0;
}
