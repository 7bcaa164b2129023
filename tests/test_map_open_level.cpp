// Levels opened one after another in one run: a level closed unsaved is set
// aside with its steps and its journal (open and locked) and comes back as
// it was left; a level closed saved gets its undo steps back while its file
// is unchanged; the levels offered to open, found by their content; the
// names a new level may have.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "map/edit_history.h"
#include "map/editor_state.h"
#include "map/map_file.h"
#include "map/journal.h"
#include "map/journal_record.h"
#include "map/level_choices.h"
#include "map/level_file.h"
#include "map/level_folder.h"
#include "map/map_edit.h"
#include "map/map_path.h"
#include "map/open_level.h"
#include "tests/named_rows.h"
#include "tests/temp_folder.h"

namespace {

// Asks lstat and not stat, so a symbolic link counts as itself even when its target is gone. Any
// failure of the call reads as absent.
bool exists(const std::string &path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// Whether another editor could take the file's lock now.
bool lock_free(const std::string &path)
{
    // A flock lock belongs to the open file, not to the process. This second open therefore
    // competes with the editor's own descriptor, though both are in the same program. Without
    // O_CREAT a missing file is not made, and the answer is false.
    const int fd = open(path.c_str(), O_RDWR);
    if (fd < 0)
        return false;
    // LOCK_NB makes the call fail at once where it would otherwise wait for the holder, which here
    // would be this very process and so would hang the test.
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    // Closing also drops the lock if it was just taken, so asking leaves nothing locked behind.
    close(fd);
    return free;
}

// Writes straight to the disk without going through the open level, so it can also play another
// program changing the file.
void write_level(const std::string &path, const level &lv) { write_bytes(path, encode_level_file(lv)); }

// A failed read is reported, but the test goes on with whatever the level then holds.
level read_level(const std::string &path)
{
    level lv;
    EXPECT_EQ(read_level_file(path.c_str(), lv), map_read_result::ok) << path;
    return lv;
}

// The level a journal file holds, replayed.
level journal_level(const std::string &path)
{
    // Reads the file without asking for its lock. A flock lock is advisory, so this works while
    // the editor still holds the journal.
    const bytes b = read_bytes(path);
    return replay_journal(read_journal(b.data(), b.size())).lv;
}

// Looks at the bottom layer of the level open now, not at a file, so the same call gives another
// level's cell after a switch.
cell_t cell_at(int x, int y) { return level_cell(current_level(), 0, {x, y}); }

void paint(int x, int y, int tile)
{
    // Painting and recording go together so that each call makes one undo step: two calls are
    // later counted as two steps.
    paint_at(current_level(), 0, {x, y}, tile);
    record_step(current_level());
}

// Each test's levels have paths of their own, so that no level set aside by another test is found.
class levels_run : public temp_folder {
protected:
    // SetUp writes both files and opens only the first. The second is filled with tile 9, so
    // reading one cell tells which of the two is open.
    std::string a, b;

    void SetUp() override
    {
        // The base fixture goes first, as the paths below are built from its folder.
        temp_folder::SetUp();
        a = folder + "/a.map";
        b = folder + "/b.map";
        write_level(a, make_level(100, 100));
        write_level(b, make_level(100, 100, 1, tile_cell(9)));
        // The tests share one process, so the editor's state is reset before the first level is
        // opened. Each opening is then followed by settle_kept_work, here and in open_other.
        reset_map_state();
        level_opening o = open_level(a, true);
        settle_kept_work(o, false);
    }
    void TearDown() override
    {
        // The level is closed before the base fixture finishes with the folder its files lie in.
        close_level(true);
        temp_folder::TearDown();
    }
    static void open_other(const std::string &path)
    {
        // A failed ASSERT leaves only this function, not the test that called it. The close must
        // succeed before another level is opened in its place.
        ASSERT_TRUE(close_level(false).closed);
        // The level is read from its file at each switch, so a file changed meanwhile is handed
        // over as it now is. A path with no file gets a blank level.
        level_opening o = open_another_level(path, exists(path) ? read_level(path) : level{});
        settle_kept_work(o, false);
    }
};

TEST_F(levels_run, ALevelClosedUnsavedComesBackWithItsStepsWhileItsJournalStaysLocked)
{
    // Two steps on two different cells, so that undoing one later can be told from losing both.
    paint(3, 4, 1);
    paint(5, 6, 2);
    const std::string journal = a + ".journal", copy = a + ".unsaved";
    open_other(b);
    EXPECT_EQ(cell_at(3, 4), tile_cell(9)) << "b is open";
    EXPECT_TRUE(exists(copy)) << "a's copy is kept as the run's end keeps it";
    ASSERT_TRUE(exists(journal));
    EXPECT_FALSE(lock_free(journal)) << "no other editor takes a's slot";
    EXPECT_EQ(level_cell(journal_level(journal), 0, {5, 6}), tile_cell(2)) << "a's journal holds its steps";

    ASSERT_TRUE(close_level(false).closed);
    // A blank level is handed in on purpose: the painted cells can then come only from what was
    // set aside, not from the caller.
    const level_opening back = open_another_level(a, level{});
    EXPECT_TRUE(back.resumed);
    EXPECT_EQ(cell_at(3, 4), tile_cell(1));
    EXPECT_EQ(cell_at(5, 6), tile_cell(2));
    EXPECT_TRUE(level_unsaved(current_level()));
    EXPECT_EQ(undo_steps(), 2) << "its undo steps with it";
    EXPECT_FALSE(exists(copy)) << "the journal holds it all again";
    // Takes back the later paint alone, which shows that the steps returned in their order and can
    // still be used.
    ASSERT_TRUE(undo_step(current_level()));
    EXPECT_EQ(cell_at(5, 6), tile_cell(0));
    // The undo must have reached the journal's file before that file is read back and compared
    // with the open level.
    ASSERT_TRUE(sync_journal());
    EXPECT_EQ(mark_of(journal_level(journal)), mark_of(current_level()))
        << "the journal goes on from where it was";
}

// Both rows run the same steps and differ only in whether the file is rewritten while its level is
// closed.
struct saved_case {
    const char *name;
    bool file_changed;  // another program wrote the file while the level was closed
    int undo_steps;
};
NAMED_ROW_PRINTER(saved_case)

class saved_level_again : public levels_run, public ::testing::WithParamInterface<saved_case> {};

TEST_P(saved_level_again, GetsItsUndoStepsBackOnlyWhileItsFileHoldsWhatItHeld)
{
    paint(3, 4, 1);
    // Saving comes before the switch, so the level is closed with nothing unsaved and leaves no
    // journal beside it.
    ASSERT_TRUE(save_level(current_level()).done);
    open_other(b);
    EXPECT_FALSE(exists(a + ".journal")) << "nothing of a saved level is kept";
    // Written while the other level is open. The new content is tile 5 throughout, so the old step
    // no longer fits the file and must not be offered.
    if (GetParam().file_changed)
        write_level(a, make_level(100, 100, 1, tile_cell(5)));
    open_other(a);
    EXPECT_EQ(undo_steps(), GetParam().undo_steps);
    // Holds for both rows: with its step back or without it, the level matches its file.
    EXPECT_FALSE(level_unsaved(current_level()));
}

INSTANTIATE_TEST_SUITE_P(rows, saved_level_again,
                         ::testing::Values(saved_case{"its file unchanged", false, 1},
                                           saved_case{"its file written meanwhile", true, 0}),
                         row_name{});

TEST_F(levels_run, TheLevelsToOpenAreTheFolderssLevelsAndThoseOfTheRunNotYetWritten)
{
    // Two files that must not be listed: one is no level at all, the other has a level's ending
    // but only 30 bytes.
    write_bytes(folder + "/notes.txt", bytes(100, 'x'));
    write_bytes(folder + "/short.map", bytes(30, 0));
    // These hold real levels, so their content would let them in; only their names can keep them
    // out of the list.
    for (const char *kept : {"/a.map.unsaved", "/a.map.journal.2", "/a.map.~1~", "/.hidden.map"})
        write_level(folder + kept, make_level(100, 100));
    // A folder with a level's ending must be passed over too.
    ASSERT_EQ(mkdir((folder + "/sub.map").c_str(), 0755), 0);
    // The capital letter tests the order: by plain byte values C.map would come before a.map, yet
    // it is expected between b.map and room.map.
    write_level(folder + "/C.map", make_level(200, 40, 2));
    paint(1, 1, 1);
    ASSERT_TRUE(close_level(false).closed);
    // Opened directly and not through open_other, which would hand in a blank level because this
    // path has no file yet.
    level_opening made = open_another_level(folder + "/room.map", make_level(40, 30));
    settle_kept_work(made, false);
    paint(2, 2, 3);

    const level_choices c = levels_to_open();
    std::vector<std::string> names;
    // Flattens each entry to its name and marks, so one comparison checks the order, the open
    // level and the unsaved ones together.
    for (const level_choice &l : c.levels)
        names.push_back(l.level.name + (l.open_now ? " open" : "") + (l.unsaved ? " unsaved" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"a.map unsaved", "b.map", "C.map", "room.map open unsaved"}));
    EXPECT_EQ(c.folder, folder + "/");
    // Stops the test here if the count is wrong, as the lines below index into the list.
    ASSERT_EQ(c.levels.size(), 4u);
    EXPECT_EQ(c.levels[2].level.width, 200);
    EXPECT_EQ(c.levels[2].level.layers, 2);
    EXPECT_EQ(c.levels[3].level.height, 30) << "a level of the run not yet written, as the run has it";
}

struct name_case {
    const char *name;
    const char *file;
    bool kept;
};
NAMED_ROW_PRINTER(name_case)

class kept_names : public ::testing::TestWithParam<name_case> {};

// Only the name is judged; none of these files is created.
TEST_P(kept_names, AreTheEditorsOwnFilesBesideALevel)
{
    EXPECT_EQ(kept_beside_a_level(GetParam().file), GetParam().kept);
}

// The rows come in near pairs that fix the rule: a slot is written in digits, so .journal.12 is
// kept and .journal.x is not; a backup needs a number between its tildes; and a number alone after
// the level's name, as in a.map.2, does not make it the editor's.
INSTANTIATE_TEST_SUITE_P(rows, kept_names,
                         ::testing::Values(name_case{"a level", "a.map", false},
                                           name_case{"its copy", "a.map.unsaved", true},
                                           name_case{"a slot's copy", "a.map.unsaved.3", true},
                                           name_case{"its journal", "a.map.journal", true},
                                           name_case{"a slot's journal", "a.map.journal.12", true},
                                           name_case{"a backup", "a.map.~1~", true},
                                           name_case{"a backup without its number", "a.map.~~", false},
                                           name_case{"the ending alone", "unsaved", false},
                                           name_case{"a journal of no slot", "a.map.journal.x", false},
                                           name_case{"a level of a number", "a.map.2", false}),
                         row_name{});

// Shares its name with a type in the other test file. Both stand in unnamed namespaces, so they do
// not clash.
struct refusal_case {
    const char *name;
    const char *typed;
    const char *refusal;  // "" when the name is taken
};
NAMED_ROW_PRINTER(refusal_case)

class new_level_names : public levels_run, public ::testing::WithParamInterface<refusal_case> {};

// Runs on the levels fixture because some refusals depend on the folder: a.map and b.map must
// exist for their names to be taken.
TEST_P(new_level_names, AreRefusedWithTheReason)
{
    EXPECT_EQ(new_level_name_refusal(GetParam().typed), GetParam().refusal);
}

// A name typed without an ending is looked up with .map added, so "b" meets b.map, while
// "room.lvl" keeps its own. The name of a kept copy is refused although no such file is there.
INSTANTIATE_TEST_SUITE_P(
    rows, new_level_names,
    ::testing::Values(refusal_case{"a free name", "room", ""},
                      refusal_case{"a free name with its ending", "room.lvl", ""},
                      refusal_case{"no name", "", "type the new level's name"},
                      refusal_case{"an existing file", "b", "b.map exists: pick another name"},
                      refusal_case{"the open level", "a.map", "a.map exists: pick another name"},
                      refusal_case{"a slash", "x/y", "a name holds no /; levels go in this folder"},
                      refusal_case{"a control character", "a\tb", "a name holds no control characters"},
                      refusal_case{"the folder", "..", "that name is the folder's own"},
                      refusal_case{"a kept copy's name", "b.map.unsaved",
                                   "b.map.unsaved is a name the editor keeps its own files by"}),
    row_name{});

// The sizes arrive as typed text. Both ends of 1 to 4096 are allowed, and an empty field is
// refused like a number out of range, with the side at fault named.
TEST(new_level_size, IsRefusedOutsideTheLevelsBounds)
{
    EXPECT_EQ(new_level_size_refusal("40", "30"), "");
    EXPECT_EQ(new_level_size_refusal("4096", "4096"), "");
    EXPECT_EQ(new_level_size_refusal("0", "30"), "the width is a number from 1 to 4096");
    EXPECT_EQ(new_level_size_refusal("40", "4097"), "the height is a number from 1 to 4096");
    EXPECT_EQ(new_level_size_refusal("", "30"), "the width is a number from 1 to 4096");
}

TEST(level_picture, ScalesTheLargerSideToItsSamplesAndShowsTheTopmostVisibleTile)
{
    level lv = make_level(200, 40, 2, tile_cell(4));
    // One tile in the upper layer's first corner, above the tile 4 of the layer below, makes the
    // two layers distinguishable in the first sample.
    lv.layers[1].cells[cell_index(lv, 0, 0)] = tile_cell(7);
    lv.layers[0].cells[cell_index(lv, 199, 39)] = CELL_EMPTY;
    const level_picture p = picture_of(lv);
    EXPECT_EQ(p.w, LEVEL_PICTURE_PX);
    // Multiplied before dividing, since 40 / 200 alone is 0 in whole numbers. The height comes to
    // a fifth of the width, as in the level.
    EXPECT_EQ(p.h, 40 * LEVEL_PICTURE_PX / 200);
    EXPECT_EQ(p.tiles[0], 7u) << "the upper layer's tile";
    EXPECT_EQ(p.tiles[1], 4u);
    // The earlier picture stays as it was, so a new one is made to see the change.
    lv.layers[1].hidden = true;
    EXPECT_EQ(picture_of(lv).tiles[0], 4u) << "a hidden layer is not seen";
    const level small = make_level(10, 5);
    EXPECT_EQ(picture_of(small).w, LEVEL_PICTURE_PX) << "a small level is scaled up";
    // 10 x 5 is two to one, so the height is half the samples, however few cells the level has.
    EXPECT_EQ(picture_of(small).h, LEVEL_PICTURE_PX / 2);
}

}  // namespace
