// The journal: its reader on every cut and every damaged byte, the writer
// thread's file after steps, saves and more steps than the history keeps,
// the slots of kept work beside a map, bringing a kept run back, and a
// writer killed at random moments.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "map/edit_history.h"
#include "map/journal.h"
#include "map/journal_record.h"
#include "map/kept_work.h"
#include "map/level_step.h"
#include "map/map_edit.h"
#include "map/map_grid.h"
#include "map/map_path.h"
#include "map/map_record.h"
#include "map/recovery_copy.h"
#include "tests/journal_script.h"
#include "tests/named_rows.h"
#include "tests/temp_folder.h"
#include "tests/level_access.h"

namespace {

using words = std::vector<uint32_t>;
using tile_list = std::vector<uint16_t>;
using steady = std::chrono::steady_clock;

// A plain level whose cell i holds value(i).
level level_of(uint16_t (*value)(int))
{
    level lv = plain_start_level();
    for (int i = 0; i < MAP_CELLS; ++i)
        lv.layers[0].cells[i] = value(i);
    // The cells were written straight into the layer, so level_rebuilt has to follow before
    // mark_of or a journal's base is taken from this level.
    level_rebuilt(lv);
    return lv;
}

// The first layer's tiles of a replayed level, as the tests compare maps.
tile_list tiles_of(const level &lv)
{
    // A level of width 0 stands for no map at all, which is what replaying a journal without a
    // whole base gives. It comes back as an empty list, and layers[0] is not touched.
    if (lv.width == 0)
        return {};
    tile_list t(lv.layers[0].cells.size());
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = uint16_t(tile_of(lv.layers[0].cells[i]));
    return t;
}

// A journal of each kind of record, and where each record ends.
struct sample_journal {
    // The bytes, entries and ends grow together: ends[k] is the offset just past entry k, so
    // record k lies between ends[k - 1] and ends[k], and the first one follows the magic. Records
    // go in through add or add_base, or the offsets no longer fit the bytes.
    bytes file;
    std::vector<journal_entry> entries;
    std::vector<size_t> ends;
    level base;
    int steps = 0;  // step records

    void add(journal_kind kind, words w)
    {
        // The words are written out before they are moved into the expected entry below; after the
        // move there would be nothing left to write.
        append_journal_record(file, kind, w.data(), w.size());
        // Adds 1 for a step and 0 for any other kind. An undo or a redo leaves the number alone,
        // and the replay is held to the same count.
        steps += kind == journal_kind::step;
        entries.push_back({kind, std::move(w), {}});
        ends.push_back(file.size());
    }
    void add_base(const level &lv, bool cells_form)
    {
        base = lv;
        if (cells_form)
            return add(journal_kind::base, base_words(lv));
        // The reader is expected to hand back the level's own bytes, so the expected entry leaves
        // off the five bytes written ahead of them and the four after. A record that took 109
        // bytes of the file is compared as the 100 between. In this form the entry's words stay
        // empty; in the form of cells alone the words are filled and the record is empty.
        const size_t start = file.size();
        append_journal_base(file, lv);
        entries.push_back({journal_kind::base, {}, bytes(file.begin() + start + 5, file.end() - 4)});
        ends.push_back(file.size());
    }
};

// A journal in the present form, or in the earlier one of cells alone, whose saved record left the details out.
sample_journal sample(bool cells_form = false)
{
    sample_journal j;
    append_journal_magic(j.file, cells_form ? JOURNAL_MAGIC_CELLS : JOURNAL_MAGIC);
    const level base = level_of([](int i) { return uint16_t(i % 7); });
    j.add_base(base, cells_form);
    words saved = saved_words(mark_of(base));
    // The earlier form's record is five words long: width, height, number of layers, and the two
    // halves of the content. Replaying it must still give the full mark of the base.
    if (cells_form)
        saved.resize(5);
    j.add(journal_kind::saved, saved);
    // A run is the first cell, the number of cells, then one word for each cell, which is XORed
    // into it. Here cell 5, holding 5, becomes 5 ^ 0x11 = 20, and cell 6 becomes 6 ^ 0x22 = 36.
    j.add(journal_kind::step, {5, 2, 0x11, 0x22});
    j.add(journal_kind::step, {9990, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // XOR is its own inverse, so the undo and the redo carry the very words of the step. After the
    // three records cells 9990 to 9999 have changed once in all.
    j.add(journal_kind::undo, {9990, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    j.add(journal_kind::redo, {9990, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // One step of two runs: one cell at 0 with the word 0x8000, then three cells from 40 with the
    // word 1 for each.
    j.add(journal_kind::step, {0, 1, 0x8000, 40, 3, 1, 1, 1});
    if (cells_form)
        return j;
    // A layer put in above the first, a cell painted on it, and the layer hidden.
    j.add(journal_kind::step, layer_inserted_step(base, 1, "above"));
    // Cell numbers run on from one layer into the next, so MAP_CELLS + 5 is cell 5 of the layer
    // just put in. That cell is empty, and CELL_EMPTY ^ (CELL_EMPTY ^ 7) leaves 7. The layer's
    // insertion must therefore come before this record.
    j.add(journal_kind::step, {MAP_CELLS + 5, 1, CELL_EMPTY ^ 7});
    j.add(journal_kind::step, layer_hidden_step(1));
    return j;
}

// The records wholly inside the first size bytes.
std::vector<journal_entry> whole_within(const sample_journal &j, size_t size)
{
    std::vector<journal_entry> whole;
    // The ends only rise, so the first record that reaches past size stops the count. One that
    // ends exactly at size is whole.
    for (size_t k = 0; k < j.ends.size() && j.ends[k] <= size; ++k)
        whole.push_back(j.entries[k]);
    return whole;
}

// Words and record are both compared, since a base fills the one or the other depending on the
// journal's form.
bool same(const std::vector<journal_entry> &a, const std::vector<journal_entry> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].words != b[i].words || a[i].record != b[i].record)
            return false;
    return true;
}

struct journal_form {
    const char *name;
    bool cells_form;
};
NAMED_ROW_PRINTER(journal_form)

class journal_reader : public ::testing::TestWithParam<journal_form> {};

// Cuts run from the empty file to the full one, so they also fall inside the magic, where no entry
// is expected. The base is the first record, so has_base must hold exactly when one record or more
// is whole. ASSERT ends the test at the first bad cut, since a broken reader would fail at a great
// many.
TEST_P(journal_reader, TakesExactlyTheWholeRecordsOfEveryCut)
{
    const sample_journal j = sample(GetParam().cells_form);
    for (size_t cut = 0; cut <= j.file.size(); ++cut) {
        const journal_contents got = read_journal(j.file.data(), cut);
        const std::vector<journal_entry> want = whole_within(j, cut);
        ASSERT_TRUE(same(got.entries, want)) << "cut at " << cut;
        ASSERT_EQ(got.has_base, !want.empty()) << "cut at " << cut;
    }
    const journal_maps maps = replay_journal(read_journal(j.file.data(), j.file.size()));
    tile_list want = tiles_of(j.base);
    // The expected map is worked out by hand from the base and the step records alone; the undo
    // and redo cancel out and so do not appear. It covers the first layer, whose cells the layer
    // records leave as they were.
    want[5] ^= 0x11;
    want[6] ^= 0x22;
    for (int i = 0; i < 10; ++i)
        want[9990 + i] ^= uint16_t(i + 1);
    want[0] ^= 0x8000;
    for (int i = 40; i < 43; ++i)
        want[i] ^= 1;
    EXPECT_EQ(tiles_of(maps.lv), want);
    EXPECT_EQ(maps.steps, j.steps);
    EXPECT_EQ(maps.saved, mark_of(j.base)) << "the earlier form's saved record reads as the same mark";
    if (!GetParam().cells_form) {
        ASSERT_EQ(maps.lv.layers.size(), 2u);
        EXPECT_EQ(maps.lv.layers[1].name, "above");
        EXPECT_TRUE(maps.lv.layers[1].hidden);
        EXPECT_EQ(maps.lv.layers[1].cells[5], tile_cell(7));
    }
}

TEST_P(journal_reader, StopsAtTheRecordOfAnyDamagedByte)
{
    const sample_journal j = sample(GetParam().cells_form);
    for (size_t at = 0; at < j.file.size(); ++at) {
        bytes damaged = j.file;
        // XOR with a value other than 0 changes the byte whatever it held. Byte `at` belongs to
        // the first record whose end is greater than `at`, so just the records that end at or
        // before it may be read. Damage at offset ends[0], for example, hits the second record's
        // first byte and leaves one entry.
        damaged[at] ^= 0x5a;
        const journal_contents got = read_journal(damaged.data(), damaged.size());
        ASSERT_TRUE(same(got.entries, whole_within(j, at))) << "byte " << at << " damaged";
    }
}

INSTANTIATE_TEST_SUITE_P(forms, journal_reader,
                         ::testing::Values(journal_form{"the present form", false},
                                           journal_form{"the earlier form of cells alone", true}),
                         row_name{});

struct ill_formed {
    const char *name;
    journal_kind kind;
    words w;
};
NAMED_ROW_PRINTER(ill_formed)

class journal_ill_formed : public ::testing::TestWithParam<ill_formed> {};

// Whole records with a good checksum that still cannot be applied end the reading.
TEST_P(journal_ill_formed, EndsTheReadingBeforeIt)
{
    sample_journal j = sample();
    const size_t before = j.entries.size();
    j.add(GetParam().kind, GetParam().w);
    // A good step follows the bad record. A reader that skipped the bad one and went on would
    // return one entry more than before.
    j.add(journal_kind::step, {1, 1, 1});
    const journal_contents got = read_journal(j.file.data(), j.file.size());
    EXPECT_EQ(got.entries.size(), before);
}

// The sample these follow has two layers by then. Its last cell is 2 * MAP_CELLS - 1, so a run of
// two from there goes one cell too far, and its layers are 0 and 1, so hiding layer 2 or putting
// one in at place 8 has nowhere to go.
INSTANTIATE_TEST_SUITE_P(rows, journal_ill_formed,
                         ::testing::Values(ill_formed{"run past the level", journal_kind::step, {2 * MAP_CELLS - 1, 2, 1, 1}},
                                           ill_formed{"run of no cells", journal_kind::step, {10, 0}},
                                           ill_formed{"run shorter than it says", journal_kind::undo, {10, 3, 1}},
                                           ill_formed{"empty step", journal_kind::redo, {}},
                                           ill_formed{"base of one cell", journal_kind::base, {7}},
                                           ill_formed{"a layer the level lacks", journal_kind::step, layer_hidden_step(2)},
                                           ill_formed{"a layer put in past the top", journal_kind::step,
                                                      layer_inserted_step(make_level(100, 100, 8), 8, "ninth")},
                                           ill_formed{"a run at a place no level has", journal_kind::redo, {0xf00000ff, 1, 1}}),
                         row_name{});

tile_list current_map() { return tiles(); }

journal_contents journal_file(const std::string &path)
{
    const bytes b = read_bytes(path);
    return read_journal(b.data(), b.size());
}

class journal_writer : public temp_folder {
protected:
    void SetUp() override
    {
        // The folder comes first, as the map and its journals are named relative to it. TearDown
        // goes the other way and removes the journal while the folder still stands.
        temp_folder::SetUp();
        set_map_path(MAP_FILE_NAME);
        set_run_slot(FIRST_RUN_SLOT);
        reset_map_state();
        fresh_level();
    }
    void TearDown() override
    {
        remove_journal();
        reset_history();
        temp_folder::TearDown();
    }
    void begin()
    {
        // The journal is on before the history is reset and the map marked saved. A save starts
        // the journal afresh, so the file then opens with this map as its base and as its saved
        // mark.
        start_journal(journal_path(), -1);
        reset_history();
        mark_map_saved();
    }
};

// Past the steps the history keeps the journal starts afresh from the map,
// and so it does after a save; the map read back is the map each time.
TEST_F(journal_writer, HoldsTheMapAfterStepsUndoSavesAndMoreStepsThanTheHistoryKeeps)
{
    begin();
    for (int i = 0; i < HISTORY_STEPS + 5; ++i) {
        // Each step paints a new cell, going on to the next second coordinate after MAP_SIZE
        // steps, with a tile from 1 to 3. A tile is never 0, what a fresh level's cells hold, so
        // each step really changes something.
        paint_at({i % MAP_SIZE, (i / MAP_SIZE) % MAP_SIZE}, 1 + i % 3);
        record_step();
    }
    // The undo takes a cell back but not a step off the count: the replay below still gives
    // HISTORY_STEPS + 5.
    undo_step();
    // The writer thread makes the file, so a sync must come before each read of it; without one
    // the file may lack the latest steps.
    ASSERT_TRUE(sync_journal());
    journal_contents got = journal_file(journal_path());
    EXPECT_EQ(tiles_of(replay_journal(got).lv), current_map());
    EXPECT_LE(got.entries.size(), size_t(HISTORY_STEPS + 2)) << "the journal never grows past the history";
    EXPECT_EQ(replay_journal(got).steps, HISTORY_STEPS + 5) << "though it counts every step since the save";

    mark_map_saved();
    ASSERT_TRUE(sync_journal());
    got = journal_file(journal_path());
    EXPECT_EQ(got.entries.size(), 3u) << "a save starts the journal afresh: the map, what was saved, and the run";
    const journal_maps maps = replay_journal(got);
    EXPECT_EQ(mark_of(maps.lv), maps.saved);
    EXPECT_EQ(tiles_of(maps.lv), current_map());

    fill_map(9);
    record_step();
    ASSERT_TRUE(sync_journal());
    EXPECT_EQ(tiles_of(replay_journal(journal_file(journal_path())).lv), current_map());
}

// Writes a journal of unsaved work, as a run killed after n one-cell steps leaves it.
tile_list leave_kept_journal(int slot, int steps, uint16_t tile)
{
    // The order matters at the end: the sync puts the steps in the file, stop_journal leaves that
    // file behind, and the map is copied before the state is reset. What a test finds later can
    // then come from the file alone. With steps at 0 the journal holds nothing unsaved.
    start_journal(journal_path_of(slot), -1);
    reset_history();
    mark_map_saved();
    for (int i = 0; i < steps; ++i) {
        paint_at({i, 3}, tile);
        record_step();
    }
    sync_journal();
    stop_journal();
    const tile_list map = current_map();
    reset_map_state();
    fresh_level();
    reset_history();
    return map;
}

void set_age(const std::string &path, int seconds_ago)
{
    // Sets both the access and the modification time, so that journals written within moments of
    // each other get a clear order without any waiting.
    const timespec when[2] = {{time(nullptr) - seconds_ago, 0}, {time(nullptr) - seconds_ago, 0}};
    utimensat(AT_FDCWD, path.c_str(), when, 0);
}

struct slot_case {
    const char *name;
    std::function<void()> lay_out;  // the files beside the map
    int own_slot;
    std::vector<int> kept;          // newest first
    size_t running;
    size_t removed;
    int locked = 0;                 // a slot another editor running holds, 0 for none
};
NAMED_ROW_PRINTER(slot_case)

class run_slot_table : public journal_writer, public ::testing::WithParamInterface<slot_case> {};

TEST_P(run_slot_table, TakesTheFirstFreeSlotAndListsTheKeptNewestFirst)
{
    GetParam().lay_out();
    // A flock belongs to the open file, not to the process. A lock taken through this descriptor
    // therefore shuts out the same process opening the journal again, and can stand in for another
    // editor. It holds until the descriptor is closed, so that waits for the end of the test.
    const int lock_fd = GetParam().locked ? open(journal_path_of(GetParam().locked).c_str(), O_RDWR) : -1;
    if (GetParam().locked) {
        ASSERT_GE(lock_fd, 0);
        ASSERT_EQ(flock(lock_fd, LOCK_EX), 0);
    }
    const run_slots slots = take_run_slot();
    EXPECT_EQ(slots.own_slot, GetParam().own_slot);
    std::vector<int> kept;
    for (const kept_run &k : slots.kept)
        kept.push_back(k.slot);
    EXPECT_EQ(kept, GetParam().kept);
    EXPECT_EQ(slots.running.size(), GetParam().running);
    EXPECT_EQ(slots.removed.size(), GetParam().removed);
    // With false the kept work stays where it is and this run just starts in its own slot, which
    // the journal's path then shows.
    settle_run_slot(slots, false);
    EXPECT_EQ(std::string(journal_path()), journal_path_of(GetParam().own_slot));
    if (lock_fd >= 0)
        close(lock_fd);
}

void kept_in(std::initializer_list<std::pair<int, int>> slot_ages)
{
    for (const auto &[slot, age] : slot_ages) {
        // Two steps make the work unsaved, so the slot counts as kept. The age is set after the
        // journal is finished, because writing it would renew the file's time.
        leave_kept_journal(slot, 2, uint16_t(slot));
        set_age(journal_path_of(slot), age);
    }
}

// With five runs kept at ages 10, 20, 90, 30 and 40, the one in slot 3 is the oldest: it is
// removed, this run takes slot 3, and the rest are listed as 1, 2, 4, 5. With fewer kept the run
// takes the lowest slot that is free, so ages 50, 10 and 30 give slot 4 and the list 2, 3, 1.
INSTANTIATE_TEST_SUITE_P(
    rows, run_slot_table,
    ::testing::Values(
        slot_case{"nothing beside the map", [] {}, 1, {}, 0, 0},
        slot_case{"a kept journal", [] { kept_in({{1, 10}}); }, 2, {1}, 0, 0},
        slot_case{"a journal with nothing unsaved is taken over",
                  [] {
                      // No steps, so the map equals what was saved and slot 1 can be used again.
                      leave_kept_journal(1, 0, 0);
                  },
                  1, {}, 0, 0},
        slot_case{"a copy alone", [] { write_map_file(recovery_path_of(1).c_str(), tiles().data()); }, 2, {1}, 0, 0},
        slot_case{"newest first", [] { kept_in({{1, 50}, {2, 10}, {3, 30}}); }, 4, {2, 3, 1}, 0, 0},
        slot_case{"another editor holds slot 1", [] { kept_in({{1, 0}}); }, 2, {}, 1, 0, 1},
        slot_case{"a handful kept: the oldest goes",
                  [] { kept_in({{1, 10}, {2, 20}, {3, 90}, {4, 30}, {5, 40}}); }, 3, {1, 2, 4, 5}, 0, 1},
        slot_case{"a FIFO in slot 1", [] { mkfifo(journal_path_of(1).c_str(), 0644); }, 2, {}, 0, 0},
        slot_case{"a kept copy beside a journal not ours",
                  [] {
                      write_map_file(recovery_path_of(1).c_str(), tiles().data());
                      write_bytes(journal_path_of(1), bytes{'n', 'o'});
                  },
                  2, {1}, 0, 0}),
    row_name{});

// R on a slot that also holds a file not of ours: the work comes into this
// run's own slot, the kept copy goes, the other file stays as it was.
TEST_F(journal_writer, BringsKeptWorkBesideAFileNotOursIntoItsOwnSlot)
{
    put_tile(7, 7, 9);
    const tile_list kept = current_map();
    write_map_file(recovery_path_of(1).c_str(), kept.data());
    // Opening a FIFO just for reading waits until someone opens it for writing, unless the open is
    // non-blocking. A plain open of this path while looking through the slots would hang the test.
    mkfifo(journal_path_of(1).c_str(), 0644);
    // The tile at 7, 7 is gone from the editor now, so it can come back from the copy alone.
    fresh_level();
    reset_history();
    const run_slots slots = take_run_slot();
    ASSERT_EQ(slots.left_alone.size(), 1u);
    EXPECT_EQ(slots.left_alone[0].why, "it is a FIFO, not a journal");
    settle_run_slot(slots, true);
    EXPECT_EQ(current_map(), kept);
    EXPECT_EQ(std::string(journal_path()), journal_path_of(2));
    struct stat info;
    EXPECT_NE(stat(recovery_path_of(1).c_str(), &info), 0) << "the copy is in this run's journal now";
    ASSERT_EQ(lstat(journal_path_of(1).c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// R: the map and its steps as the kept run left them, in the kept run's slot.
TEST_F(journal_writer, BringsBackTheNewestKeptRunWithItsSteps)
{
    const tile_list older = leave_kept_journal(1, 2, 4);
    // Slot 1 is made 100 seconds old while slot 2 keeps its time of writing, which puts slot 2
    // first in the list. Bringing it back also moves this run into slot 2 rather than into a free
    // one.
    set_age(journal_path_of(1), 100);
    const tile_list newest = leave_kept_journal(2, 3, 5);
    const run_slots slots = take_run_slot();
    ASSERT_EQ(slots.kept.size(), 2u);
    EXPECT_EQ(slots.kept.front().steps, 3);
    EXPECT_EQ(settle_run_slot(slots, true), 3);
    EXPECT_EQ(current_map(), newest);
    EXPECT_EQ(std::string(journal_path()), journal_path_of(2));
    EXPECT_TRUE(map_unsaved());
    ASSERT_TRUE(undo_step());
    // The kept run's third step painted 2, 3, and the first coordinate counts in strides of
    // MAP_SIZE, which gives cell 2 * MAP_SIZE + 3.
    EXPECT_EQ(map_tile_at(2 * MAP_SIZE + 3), 0) << "undo takes back the kept run's last step";
    EXPECT_EQ(tiles_of(replay_journal(journal_file(journal_path_of(1))).lv), older) << "the older run is left as it was";
    ASSERT_TRUE(sync_journal());
    EXPECT_EQ(tiles_of(replay_journal(journal_file(journal_path())).lv), current_map());
}

// A journal that cannot be made says why, and once it can, a sync writes it
// afresh with every step taken meanwhile.
TEST_F(journal_writer, AFailedWriteKeepsItsReasonUntilATryWritesEveryStep)
{
    // The folder in this path is not made until later, so creating the file fails with ENOENT,
    // whose text ends the reason checked below.
    const std::string journal = "not_yet/vexa00.map.journal";
    start_journal(journal, -1);
    reset_history();
    mark_map_saved();
    paint_at({4, 4}, 6);
    record_step();
    EXPECT_FALSE(sync_journal());
    const journal_health failing = journal_health_now();
    EXPECT_FALSE(failing.writing);
    EXPECT_EQ(failing.reason, "cannot make " + journal + ": No such file or directory");
    paint_at({5, 4}, 7);
    record_step();
    ASSERT_EQ(mkdir("not_yet", 0755), 0);
    EXPECT_TRUE(sync_journal()) << "a sync tries again";
    EXPECT_TRUE(journal_health_now().writing);
    const journal_maps maps = replay_journal(journal_file(journal));
    EXPECT_EQ(tiles_of(maps.lv), current_map());
    EXPECT_EQ(maps.steps, 2) << "the steps made while it failed are counted, though its level holds them";
}

// The steps since the save are counted on through a bring-back, and a
// journal names the map it was kept for.
TEST_F(journal_writer, CountsTheStepsOnThroughABringBackAndNamesItsMap)
{
    leave_kept_journal(1, 3, 4);
    run_slots slots = take_run_slot();
    ASSERT_EQ(slots.kept.size(), 1u);
    EXPECT_TRUE(slots.kept.front().other_level.empty());
    settle_run_slot(slots, true);
    paint_at({9, 9}, 5);
    record_step();
    ASSERT_TRUE(sync_journal());
    stop_journal();
    // The journal was stopped first, so nothing more is written to it. Under its new name it is
    // the first slot's journal of other.map, while inside it still names the map it was made for,
    // with the full path.
    ASSERT_EQ(rename(journal_path_of(1).c_str(), "other.map.journal"), 0);
    set_map_path("other.map");
    set_run_slot(FIRST_RUN_SLOT);
    slots = take_run_slot();
    ASSERT_EQ(slots.kept.size(), 1u);
    EXPECT_EQ(slots.kept.front().steps, 4);
    EXPECT_EQ(slots.kept.front().other_level, folder + "/" + MAP_FILE_NAME);
    settle_run_slot(slots, false);
}

// ---------------------------------------------------------------- killed at random moments

constexpr int KILLS = 200;
// Runs 0, 40, 80, 120 and 160 are the long ones. They live 1200 ms against the 1000 ms of
// KEPT_WITHIN, so steps ended in about the first 200 ms must be in the file. A short run lives
// under 60 ms and cannot have a step that old.
constexpr int LONG_RUN_EVERY = 40;                     // one run in so many outlives the journal's second
constexpr std::chrono::milliseconds SHORT_RUN_MAX(60);
constexpr std::chrono::milliseconds LONG_RUN(1200);
constexpr std::chrono::milliseconds KEPT_WITHIN(1000);  // steps ended this long before the kill are kept

// The map after each step of the script with this seed, the start first.
std::vector<tile_list> script_maps(unsigned seed, size_t steps)
{
    reset_map_state();
    fresh_level();
    reset_history();
    std::mt19937 rng(seed);
    // maps[i] is the map after i steps, so the list holds steps + 1 maps. It matches the killed
    // run only if that one starts from the same fresh level and takes its steps from the same
    // seed.
    std::vector<tile_list> maps = {current_map()};
    while (maps.size() <= steps) {
        scripted_step(rng);
        maps.push_back(current_map());
    }
    return maps;
}

struct killed_run {
    std::vector<steady::time_point> ended;  // when each step's number came, step 1 first
    steady::time_point killed;
};

void read_steps(int fd, std::string &pending, killed_run &run)
{
    char chunk[256];
    ssize_t n;
    // The pipe does not block: read gives -1 when it is empty for now and 0 once the writing end
    // is closed, and either ends the loop. A line cut in two waits in pending for the next call.
    // Only line ends are counted; the numbers are not read.
    while ((n = read(fd, chunk, sizeof chunk)) > 0)
        pending.append(chunk, size_t(n));
    for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
        run.ended.push_back(steady::now());
}

killed_run run_and_kill(const std::string &journal, unsigned seed, std::chrono::milliseconds life)
{
    int out[2];
    EXPECT_EQ(pipe2(out, O_NONBLOCK), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        const std::string s = std::to_string(seed);
        execl(JOURNAL_LOOP_BINARY, JOURNAL_LOOP_BINARY, journal.c_str(), s.c_str(), nullptr);
        // Reached only if execl fails. _exit leaves without the exit handlers and buffered output
        // copied from the test process.
        _exit(127);
    }
    close(out[1]);
    killed_run run;
    std::string pending;
    const auto until = steady::now() + life;
    while (steady::now() < until) {
        pollfd p{out[0], POLLIN, 0};
        poll(&p, 1, 1);
        read_steps(out[0], pending, run);
    }
    // SIGKILL cannot be caught, so the writer gets no chance to finish its file. Once waitpid
    // returns nothing more can enter the pipe, and the last read collects what was left there.
    // Those numbers get times after the kill, so they count as seen but not as a second old.
    kill(pid, SIGKILL);
    run.killed = steady::now();
    waitpid(pid, nullptr, 0);
    read_steps(out[0], pending, run);
    close(out[0]);
    return run;
}

TEST_F(journal_writer, AKilledWriterLeavesAMapItShowedAtAStepsEndNeverOlderThanASecond)
{
    // A fixed seed gives the same lives on every run of the test, though where each kill lands
    // still depends on the machine.
    std::mt19937 timing(7);
    for (int k = 0; k < KILLS; ++k) {
        const std::string journal = "kill" + std::to_string(k) + ".journal";
        const auto life = k % LONG_RUN_EVERY == 0 ? LONG_RUN
                                                  : std::chrono::milliseconds(timing() % SHORT_RUN_MAX.count());
        const killed_run run = run_and_kill(journal, unsigned(k), life);
        // Steps whose number was seen a second before the kill must be kept;
        // the step after the last number seen may have been written too.
        size_t oldest = 0;
        while (oldest < run.ended.size() && run.ended[oldest] + KEPT_WITHIN <= run.killed)
            ++oldest;
        // With 12 steps seen, 3 of them a second old at the kill, the file may hold any of maps[3]
        // to maps[13]. A number is read some time after its step ended, which can only make the
        // step look younger and ask less of the journal.
        const size_t newest = run.ended.size() + 1;
        const std::vector<tile_list> maps = script_maps(unsigned(k), newest);
        const journal_maps got = replay_journal(journal_file(journal));
        // No whole base reached the file. That is allowed only while no step was a second old.
        if (got.lv.width == 0) {
            ASSERT_EQ(oldest, 0u) << "kill " << k << ": nothing kept, " << run.ended.size() << " steps seen";
            continue;
        }
        bool shown = false;
        for (size_t i = oldest; i <= newest && !shown; ++i)
            shown = maps[i] == tiles_of(got.lv);
        ASSERT_TRUE(shown) << "kill " << k << ": the map is none of steps " << oldest << " to " << newest;
        unlink(journal.c_str());
    }
}

}  // namespace
