// The kept work a run finds at its start, on any bytes: the first byte
// says whether the rest lies beside a map as the first slot's journal or as
// its copy, and the slots are looked at as a starting run looks at them. A
// file that does not read as this editor's is left byte for byte, never
// offered, and the run takes the next slot; one that does is offered with
// the steps its journal counts, and R brings back the level it holds.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "map/edit_history.h"
#include "map/journal.h"
#include "map/journal_record.h"
#include "map/kept_work.h"
#include "map/level_file.h"
#include "map/map_path.h"
#include "map/recovery_copy.h"

namespace {

using bytes = std::vector<uint8_t>;
constexpr size_t CELLS_TRIED_MAX = size_t(1) << 20;  // larger levels only take the fuzzer's time

void check(bool holds)
{
    if (!holds)
        std::abort();
}

// A folder of the fuzzer's own, in memory where there is one: each input
// is written and synced. Never destroyed, so that the exit can remove it.
const std::string &folder()
{
    static const std::string *made = [] {
        for (const char *place : {"/dev/shm", "/tmp"}) {
            std::string pattern = std::string(place) + "/fuzz-kept-work-XXXXXX";
            if (mkdtemp(pattern.data())) {
                std::atexit([] { std::filesystem::remove_all(folder()); });
                return new std::string(pattern);
            }
        }
        std::abort();
    }();
    return *made;
}

bytes read_all(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), {});
}

size_t cells_of(const level &lv) { return layer_cells(lv) * lv.layers.size(); }

// What a starting run should make of the bytes.
struct expected {
    bool ours = false;    // a file this editor wrote
    bool kept = false;    // and unsaved work in it
    int steps = 0;
    level lv;             // the level R brings back
};

expected expect_journal(const uint8_t *data, size_t size)
{
    expected e;
    const journal_contents contents = read_journal(data, size);
    e.ours = size == 0 || contents.has_base;
    const journal_maps maps = replay_journal(contents);
    e.kept = e.ours && maps.lv.width > 0 && mark_of(maps.lv) != maps.saved;
    e.steps = maps.steps;
    e.lv = maps.lv;
    return e;
}

expected expect_copy(const uint8_t *data, size_t size)
{
    expected e;
    e.ours = e.kept = decode_level_file(data, size, e.lv) == map_read_result::ok;
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool as_copy = data[0] & 1;
    ++data, --size;
    const expected want = as_copy ? expect_copy(data, size) : expect_journal(data, size);
    if (cells_of(want.lv) > CELLS_TRIED_MAX)
        return 0;
    std::filesystem::remove_all(folder());
    std::filesystem::create_directory(folder());
    set_map_path(folder() + "/fuzz.map");
    set_run_slot(FIRST_RUN_SLOT);
    const std::string path = as_copy ? recovery_path_of(FIRST_RUN_SLOT) : journal_path_of(FIRST_RUN_SLOT);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(data), std::streamsize(size));

    level lv = plain_start_level();
    reset_history(lv);
    mark_level_saved(lv);
    const run_slots slots = take_run_slot();
    check(slots.kept.size() == (want.kept ? 1u : 0u));
    check(slots.left_alone.size() == (want.ours ? 0u : 1u));
    check(slots.own_slot == (want.ours && !want.kept ? FIRST_RUN_SLOT : FIRST_RUN_SLOT + 1));
    if (want.kept && !as_copy)
        check(slots.kept[0].steps == want.steps);
    settle_run_slot(slots, want.kept, lv);
    if (want.kept)
        check(mark_of(lv) == mark_of(want.lv));
    remove_journal();
    if (!want.ours)
        check(read_all(path) == bytes(data, data + size));
    reset_history(lv);
    return 0;
}
