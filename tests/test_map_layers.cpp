// A level's layers and objects changed as steps of the history: each
// change through undo, redo, the journal's replay and bringing a kept run
// back; the changes refused; the layer kept current; the history's byte
// budget, which the journal follows; a level of layers and objects
// through every file kept of it; and the object found under a place, as
// objects placed by hand find it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "map/edit_history.h"
#include "map/editor_state.h"
#include "map/journal.h"
#include "map/journal_record.h"
#include "map/kept_work.h"
#include "map/layer_edit.h"
#include "map/level_file.h"
#include "map/map_backup.h"
#include "map/map_file.h"
#include "map/map_grid.h"
#include "map/map_path.h"
#include "map/object_edit.h"
#include "map/open_level.h"
#include "map/recovery_copy.h"
#include "tests/level_fixtures.h"
#include "tests/named_rows.h"
#include "tests/temp_folder.h"

namespace {

// Three layers with cells of their own, the top one hidden, and objects
// above the second.
level layered_level()
{
    level lv = with_objects(make_level(30, 20, 3, tile_cell(2)));
    // Each seventh cell gets a tile of its own, and those whose number divides by 3 are flipped as
    // well: cell 7 is plain tile 7, cell 21 is tile 21 with FLIP_H.
    for (size_t i = 0; i < layer_cells(lv); i += 7)
        lv.layers[1].cells[i] = tile_cell(int(i % 50)) | (i % 3 ? 0 : FLIP_H);
    // Cell 599 is the last of 30 x 20, so a copy that stops one cell short shows up.
    lv.layers[2].cells[599] = tile_cell(9) | FLIP_V;
    lv.layers[2].hidden = true;
    // The name holds bytes outside ASCII, so each way of keeping the level must carry names byte
    // for byte.
    lv.layers[2].name = "top \xe2\x98\x85";
    level_rebuilt(lv);
    return lv;
}

journal_maps journal_now()
{
    // The sync comes before the read because the file may otherwise lag behind the level. An
    // EXPECT is used since the function returns a value, which ASSERT does not allow.
    EXPECT_TRUE(sync_journal());
    const bytes b = read_bytes(journal_path());
    return replay_journal(read_journal(b.data(), b.size()));
}

// The editor's level at the start of a run, its journal on in the first slot.
class journal_on : public temp_folder {
protected:
    void SetUp() override
    {
        temp_folder::SetUp();
        set_map_path(MAP_FILE_NAME);
        set_run_slot(FIRST_RUN_SLOT);
        // current_layer is shared by all tests of the program, so it is set back in case an
        // earlier one left it on a higher layer.
        current_layer = 0;
        begin(layered_level());
    }
    void TearDown() override
    {
        remove_journal();
        // The level and the history outlive the test too. The history is reset after the level is
        // replaced, so no step for the old level remains to be undone on the plain one.
        current_level() = plain_start_level();
        reset_history(current_level());
        temp_folder::TearDown();
    }
    void begin(level start)
    {
        // The new level is in place before the journal starts and the history is reset, and it is
        // marked saved last, so each test starts with no steps and nothing unsaved.
        current_level() = std::move(start);
        start_journal(journal_path(), -1);
        reset_history(current_level());
        mark_level_saved(current_level());
    }
    // Ends the run as a kill would, then starts another that brings its work back.
    void bring_back()
    {
        // Everything is synced before the run ends, so the test may ask for the exact level back.
        // The plain level put in its place makes sure that what returns comes from the journal. A
        // failed ASSERT in here leaves just this function, not the test that called it.
        ASSERT_TRUE(sync_journal());
        stop_journal();
        current_level() = plain_start_level();
        reset_history(current_level());
        const run_slots slots = take_run_slot();
        ASSERT_EQ(slots.kept.size(), 1u);
        settle_run_slot(slots, true, current_level());
    }
};

// ---------------------------------------------------------------- each change, both ways

struct change_case {
    // change makes the edit and tells whether it did anything. made checks the result by hand,
    // because undo, redo and replay would agree with each other just as well on a wrong edit.
    const char *name;
    std::function<bool(level &)> change;
    std::function<void(const level &before, const level &after)> made;  // what the change itself made
};
NAMED_ROW_PRINTER(change_case)

level moved_objects(level lv)
{
    // Works on its own copy, which the caller passes on to set_object_layers. It makes three kinds
    // of difference at once: a moved object, a new property, and a new object on the second object
    // layer. Its id, 50, is set by hand, so the level's next id must become 51.
    lv.object_layers[0].objects[0].x += 40;
    lv.object_layers[0].objects[1].properties.push_back({"locked", "bool", "true"});
    level_object spawn;
    spawn.id = 50;
    spawn.name = "late";
    lv.object_layers[1].objects.push_back(spawn);
    return lv;
}

level renamed_with_a_cell(level lv)
{
    lv.layers[0].name = "ground";
    lv.layers[0].cells[3] = CELL_EMPTY;
    // The cell was set directly, so the level has to be rebuilt before it is compared or loaded.
    level_rebuilt(lv);
    return lv;
}

// A new empty layer at `at`, the others kept in order, and each object layer's tile layers below.
void expect_layer_added(const level &before, const level &after, size_t at, std::vector<int> below)
{
    // A wrong number of layers must end the checks here, as the lines below index by place.
    ASSERT_EQ(after.layers.size(), before.layers.size() + 1);
    EXPECT_EQ(after.layers[at].name, "layer 4");
    EXPECT_FALSE(after.layers[at].hidden);
    EXPECT_EQ(after.layers[at].cells, std::vector<cell_t>(layer_cells(after), CELL_EMPTY));
    // Layers from `at` upward moved one place up. With at = 1, old layer 0 stays at 0 while 1 and
    // 2 are found at 2 and 3.
    for (size_t i = 0; i < before.layers.size(); ++i)
        EXPECT_EQ(after.layers[i + (i >= at)].cells, before.layers[i].cells);
    // An object layer stores how many tile layers lie below it, and the two start at 1 and 0. A
    // layer put in at place 1 turns them into 2 and 0, one at the bottom into 2 and 1, and one at
    // place 3 leaves them alone.
    EXPECT_EQ(after.object_layers[0].above_tile_layers, below[0]);
    EXPECT_EQ(after.object_layers[1].above_tile_layers, below[1]);
}

void expect_layer_gone(const level &before, const level &after, size_t at, std::vector<int> below)
{
    ASSERT_EQ(after.layers.size(), before.layers.size() - 1);
    // The layers above the deleted one moved down. With at = 1, new layer 1 must carry the name of
    // old layer 2.
    for (size_t i = 0; i < after.layers.size(); ++i)
        EXPECT_EQ(after.layers[i].name, before.layers[i + (i >= at)].name);
    // Deleting layer 1 leaves the counts at 1 and 0, since it lay below neither object layer.
    // Deleting layer 0 takes the first count from 1 to 0, and the other stays at 0.
    EXPECT_EQ(after.object_layers[0].above_tile_layers, below[0]);
    EXPECT_EQ(after.object_layers[1].above_tile_layers, below[1]);
}

// The objects of layered_level lie above one tile layer, the empty object layer above none.
const change_case CHANGES[] = {
    {"a layer added above the first", [](level &lv) { return add_layer(lv, 0); },
     [](const level &b, const level &a) { expect_layer_added(b, a, 1, {2, 0}); }},
    {"a layer added below every layer", [](level &lv) { return add_layer(lv, -1); },
     [](const level &b, const level &a) { expect_layer_added(b, a, 0, {2, 1}); }},
    {"a layer added at the top", [](level &lv) { return add_layer(lv, 2); },
     [](const level &b, const level &a) { expect_layer_added(b, a, 3, {1, 0}); }},
    {"the middle layer deleted with its cells", [](level &lv) { return delete_layer(lv, 1); },
     [](const level &b, const level &a) { expect_layer_gone(b, a, 1, {1, 0}); }},
    {"the first layer deleted", [](level &lv) { return delete_layer(lv, 0); },
     [](const level &b, const level &a) { expect_layer_gone(b, a, 0, {0, 0}); }},
    {"a layer hidden", [](level &lv) { return set_layer_hidden(lv, 0, true); },
     [](const level &, const level &a) { EXPECT_TRUE(a.layers[0].hidden); }},
    {"a hidden layer shown", [](level &lv) { return set_layer_hidden(lv, 2, false); },
     [](const level &, const level &a) { EXPECT_FALSE(a.layers[2].hidden); }},
    {"the objects moved, one added", [](level &lv) { return set_object_layers(lv, moved_objects(lv).object_layers); },
     [](const level &b, const level &a) {
         EXPECT_EQ(a.object_layers[0].objects[0].x, b.object_layers[0].objects[0].x + 40);
         EXPECT_EQ(a.next_object_id, 51u) << "the next id passes every id";
     }},
    {"the object layers removed", [](level &lv) { return set_object_layers(lv, {}); },
     [](const level &, const level &a) { EXPECT_TRUE(a.object_layers.empty()); }},
    {"a load of another size", [](level &lv) { return replace_level(lv, make_level(50, 10, 2, tile_cell(4))); },
     [](const level &, const level &a) { expect_same_level(a, make_level(50, 10, 2, tile_cell(4))); }},
    {"a load of one layer's other name", [](level &lv) { return replace_level(lv, renamed_with_a_cell(lv)); },
     [](const level &b, const level &a) { expect_same_level(a, renamed_with_a_cell(b)); }},
    {"a load of other cells alone", [](level &lv) {
         // Size, names and objects stay as they were and just the second layer's cells differ,
         // unlike the two loads before this one.
         level other = lv;
         other.layers[1].cells.assign(layer_cells(lv), tile_cell(77));
         level_rebuilt(other);
         return replace_level(lv, other);
     },
     [](const level &, const level &a) { EXPECT_EQ(a.layers[1].cells[5], tile_cell(77)); }},
};

class layer_changes : public journal_on, public ::testing::WithParamInterface<change_case> {};

TEST_P(layer_changes, are_one_step_that_undo_redo_the_journal_and_kept_work_give_back)
{
    level &lv = current_level();
    // Both states are kept as full copies, since lv refers to the one level that each call below
    // changes.
    const level before = lv;
    ASSERT_TRUE(GetParam().change(lv));
    const level after = lv;
    GetParam().made(before, after);
    EXPECT_EQ(undo_steps(), 1);
    EXPECT_TRUE(level_unsaved(lv));
    // The content carried along with the level must equal the one worked out afresh from all of
    // it.
    EXPECT_EQ(lv.content, level_content(lv));
    expect_same_level(journal_now().lv, after);

    ASSERT_TRUE(undo_step(lv));
    expect_same_level(lv, before);
    // Whether the level is unsaved follows from what it holds, not from how many steps were taken:
    // with the change undone it matches the saved mark again.
    EXPECT_FALSE(level_unsaved(lv));
    expect_same_level(journal_now().lv, before);
    mark_level_saved(lv);  // the journal starts afresh from its writer's own copy of the level
    expect_same_level(journal_now().lv, before);
    // The save above did not clear the history, so the undone step can still be redone. The
    // journal, started afresh in between, must then take it up from its new base.
    ASSERT_TRUE(redo_step(lv));
    expect_same_level(lv, after);
    expect_same_level(journal_now().lv, after);

    bring_back();
    expect_same_level(current_level(), after);
    EXPECT_TRUE(level_unsaved(current_level()));
    // The step came back along with the level, so a run that was ended can still be undone to the
    // state before its change.
    ASSERT_TRUE(undo_step(current_level()));
    expect_same_level(current_level(), before);
}

INSTANTIATE_TEST_SUITE_P(rows, layer_changes, ::testing::ValuesIn(CHANGES), row_name());

// ---------------------------------------------------------------- refused

struct refusal_case {
    const char *name;
    level (*make)();
    std::function<bool(level &)> change;
};
NAMED_ROW_PRINTER(refusal_case)

const refusal_case REFUSALS[] = {
    {"a ninth layer", [] { return make_level(10, 10, LEVEL_LAYERS_MAX); }, [](level &lv) { return add_layer(lv, 3); }},
    {"a layer past the cells of any level", [] { return make_level(LEVEL_SIDE_MAX, LEVEL_SIDE_MAX); },
     [](level &lv) { return add_layer(lv, 0); }},
    {"a layer above one the level lacks", layered_level, [](level &lv) { return add_layer(lv, 3); }},
    {"a layer below the bottom one's place", layered_level, [](level &lv) { return add_layer(lv, -2); }},
    {"the last layer deleted", [] { return make_level(10, 10); }, [](level &lv) { return delete_layer(lv, 0); }},
    {"a layer the level lacks deleted", layered_level, [](level &lv) { return delete_layer(lv, 3); }},
    {"a hidden layer hidden", layered_level, [](level &lv) { return set_layer_hidden(lv, 2, true); }},
    {"the same object layers", layered_level, [](level &lv) { return set_object_layers(lv, lv.object_layers); }},
    {"an object layer above more layers than there are", layered_level, [](level &lv) {
         std::vector<object_layer> layers = lv.object_layers;
         // The level has three tile layers, so 3 would put the objects above the top one and 4 is
         // the first count out of range.
         layers[0].above_tile_layers = 4;
         return set_object_layers(lv, layers);
     }},
    {"a load of the same level", layered_level, [](level &lv) { return replace_level(lv, level(lv)); }},
};

class layer_refusals : public ::testing::TestWithParam<refusal_case> {};

TEST_P(layer_refusals, change_nothing_and_make_no_step)
{
    level lv = GetParam().make();
    // The history is shared, so steps of an earlier test are dropped here; the count of 0 below
    // then speaks for this change alone.
    reset_history(lv);
    const level before = lv;
    // A refusal is a return of false with the level untouched and no step made, so a caller need
    // not undo anything after it.
    EXPECT_FALSE(GetParam().change(lv));
    expect_same_level(lv, before);
    EXPECT_EQ(undo_steps(), 0);
}

INSTANTIATE_TEST_SUITE_P(rows, layer_refusals, ::testing::ValuesIn(REFUSALS), row_name());

// ---------------------------------------------------------------- the current layer

TEST(current_layer, stays_within_the_layers_through_every_change_and_its_undo)
{
    level lv = layered_level();
    reset_history(lv);
    // The index is followed from 2 to 1 when the top layer goes. The undo brings the layer back
    // but leaves the index at 1, because that is still a layer of the level.
    current_layer = 2;
    ASSERT_TRUE(delete_layer(lv, 2));
    EXPECT_EQ(current_layer, 1) << "the top layer gone, the one below is current";
    ASSERT_TRUE(undo_step(lv));
    EXPECT_EQ(current_layer, 1);
    ASSERT_TRUE(add_layer(lv, 2));
    // The added layer sits at place 3. Undoing the addition leaves places 0 to 2, so an index of 3
    // must come down to 2.
    current_layer = 3;
    ASSERT_TRUE(undo_step(lv));
    EXPECT_EQ(current_layer, 2) << "the new layer taken back";
    ASSERT_TRUE(replace_level(lv, make_level(5, 5)));
    EXPECT_EQ(current_layer, 0);
    ASSERT_TRUE(undo_step(lv));
    EXPECT_EQ(current_layer, 0);
    // The steps belong to a level that ends with this test, so they are dropped from the shared
    // history.
    reset_history(lv);
}

// ---------------------------------------------------------------- the byte budget

TEST_F(journal_on, a_big_levels_whole_layer_fills_drop_the_oldest_steps_and_the_journal_follows)
{
    constexpr int SIDE = 2048;                     // a whole-layer step is 16 MiB, so four pass the budget
    constexpr int FILLS = 5;
    begin(make_level(SIDE, SIDE));
    level &lv = current_level();
    for (int n = 1; n <= FILLS; ++n) {
        // Each fill uses another tile, so all 2048 x 2048 cells change in each step, and the tile
        // found later tells which fill the level is back at.
        fill_map(lv, 0, n);
        ASSERT_TRUE(record_step(lv));
    }
    // A whole-layer step is one run, its head and then a word for each cell. The division rounds
    // down to the number of such steps that fit in the budget.
    const int kept = int(HISTORY_BYTES / step_bytes(layer_cells(lv) + RUN_HEAD_WORDS));
    EXPECT_EQ(undo_steps(), kept);
    EXPECT_LE(history_bytes(), HISTORY_BYTES);
    const journal_maps journal = journal_now();
    // journal_now has just synced and nothing was recorded since, so the file can be read again as
    // it is. The raw records are needed here, as the replay gives a count of steps but not how
    // many are still held as records.
    const bytes file = read_bytes(journal_path());
    const std::vector<journal_entry> records = read_journal(file.data(), file.size()).entries;
    const auto step_records = std::count_if(records.begin(), records.end(),
                                            [](const journal_entry &e) { return e.kind == journal_kind::step; });
    EXPECT_LE(step_records, undo_steps()) << "the journal never holds a step the history dropped";
    EXPECT_EQ(journal.steps, FILLS) << "yet it counts every step since the save, its level holding the older ones";
    // Comparing contents spares a comparison cell by cell of a level with four million of them.
    EXPECT_EQ(journal.lv.content, lv.content);
    while (undo_step(lv))
        ;
    // Undoing all that was kept stops at the map the dropped steps had made. If 3 of the 5 fills
    // are kept, the level goes back to tile 2, not to the empty start.
    EXPECT_EQ(lv.layers[0].cells.front(), tile_cell(FILLS - kept)) << "the oldest went first";
    EXPECT_EQ(journal_now().lv.content, lv.content);
}

TEST(history_budget, keeps_the_newest_step_even_past_the_budget)
{
    level lv = make_level(LEVEL_SIDE_MAX, LEVEL_SIDE_MAX);  // a whole-layer step of 64 MiB and more
    reset_history(lv);
    for (int n = 1; n <= 2; ++n) {
        fill_map(lv, 0, n);
        ASSERT_TRUE(record_step(lv));
        // The first step is past the budget by itself and is still kept. The second pushes the
        // first out, so the count stays at 1 and the undo below ends at fill 1.
        EXPECT_EQ(undo_steps(), 1);
    }
    ASSERT_TRUE(undo_step(lv));
    EXPECT_EQ(lv.layers[0].cells.back(), tile_cell(1));
    reset_history(lv);
}

// ---------------------------------------------------------------- a kept run, whole

TEST_F(journal_on, a_kept_run_of_three_layers_and_objects_comes_back_exactly)
{
    level &lv = current_level();
    // Thirty cells along one line of the second layer, recorded together as a single step.
    for (int x = 0; x < 30; ++x)
        set_level_cell(lv, 1, cell_index(lv, x, 4), tile_cell(x) | FLIP_D);
    record_step(lv);
    add_layer(lv, 1);
    // This cell is not recorded by the test. The change that follows closes it into a step of its
    // own, so four steps are left to undo after the last one is undone: the line, the layer, the
    // cell and the objects.
    set_level_cell(lv, 2, 17, tile_cell(3));
    set_object_layers(lv, moved_objects(lv).object_layers);
    set_layer_hidden(lv, 0, true);
    undo_step(lv);  // the layer shown again, and its hiding left for redo
    const level left = lv;
    bring_back();
    level &back = current_level();
    expect_same_level(back, left);
    EXPECT_EQ(undo_steps(), 4);
    EXPECT_EQ(redo_steps(), 1);
    // The first undo takes back the change of objects and the second the painted cell, so the
    // second object layer must be as long as at the start.
    ASSERT_TRUE(undo_step(back));
    ASSERT_TRUE(undo_step(back));
    EXPECT_EQ(back.object_layers[1].objects.size(), layered_level().object_layers[1].objects.size());
}

// A journal a run of the earlier version left: its form of cells alone still comes back.
TEST_F(journal_on, a_kept_journal_of_the_earlier_form_comes_back)
{
    // SetUp has already begun a journal in the first slot. It is removed so that the file built
    // here takes its place.
    remove_journal();
    level old = make_level(40, 30, 2);
    bytes file;
    append_journal_magic(file, JOURNAL_MAGIC_CELLS);
    // The 64-bit content goes in as two words, the low half first, after the width, height and
    // number of layers.
    const std::vector<uint32_t> base = base_words(old), saved = {40, 30, 2, uint32_t(old.content),
                                                                 uint32_t(old.content >> 32)};
    append_journal_record(file, journal_kind::base, base.data(), base.size());
    append_journal_record(file, journal_kind::saved, saved.data(), saved.size());
    // A layer of 40 x 30 has 1200 cells, so 1200 + 7 is cell 7 of the second layer. It was empty,
    // and the XOR turns it into tile 5.
    const std::vector<uint32_t> step = {1200 + 7, 1, CELL_EMPTY ^ 5};
    append_journal_record(file, journal_kind::step, step.data(), step.size());
    write_bytes(journal_path_of(FIRST_RUN_SLOT), file);
    current_level() = plain_start_level();
    const run_slots slots = take_run_slot();
    ASSERT_EQ(slots.kept.size(), 1u);
    EXPECT_EQ(slots.kept.front().steps, 1);
    settle_run_slot(slots, true, current_level());
    EXPECT_EQ(current_level().layers[1].cells[7], tile_cell(5));
    // With its one step undone the level matches the earlier form's saved record, though that
    // record has just five words.
    ASSERT_TRUE(undo_step(current_level()));
    EXPECT_FALSE(level_unsaved(current_level()));
}

// ---------------------------------------------------------------- every file kept of it

struct kept_file_case {
    const char *name;
    // Writes the level where the case keeps it and reads back what was kept.
    std::function<level(const level &)> keep;
};
NAMED_ROW_PRINTER(kept_file_case)

level read_back(const std::string &path)
{
    level lv;
    std::string why;
    EXPECT_EQ(read_level_file(path.c_str(), lv, &why), map_read_result::ok) << why;
    return lv;
}

const kept_file_case KEPT_FILES[] = {
    {"the copy an ending run keeps", [](const level &lv) {
         std::string reason;
         EXPECT_EQ(keep_unsaved_level(lv, reason), recovery_result::kept) << reason;
         return read_back(recovery_path());
     }},
    {"the backup a save makes", [](const level &lv) {
         EXPECT_TRUE(save_level(lv).done);
         // The backup is made from what the second save replaces, so the level must differ between
         // the two saves. If the new level were backed up instead, the name "renamed" would give
         // it away.
         level next = lv;
         next.layers[2].name = "renamed";
         EXPECT_TRUE(save_level(next).done);
         return read_back(backup_path(MAP_FILE_NAME, 1));
     }},
    {"a kept copy brought back", [](const level &lv) {
         std::string reason;
         EXPECT_TRUE(write_level_file(recovery_path_of(FIRST_RUN_SLOT), lv, reason)) << reason;
         // The run's own journal goes, so the copy is the only kept work in the slot and the level
         // can return from nowhere else.
         remove_journal();
         current_level() = plain_start_level();
         settle_run_slot(take_run_slot(), true, current_level());
         return current_level();
     }},
};

class kept_files : public journal_on, public ::testing::WithParamInterface<kept_file_case> {};

TEST_P(kept_files, hold_a_level_of_layers_flips_and_objects_whole)
{
    level &lv = current_level();
    // 65535 fills all 16 bits of a tile number and two flips are set beside it. A file that
    // narrowed the cell, or mixed the flips into the number, would change it.
    set_level_cell(lv, 2, 40, tile_cell(65535) | FLIP_H | FLIP_V);
    record_step(lv);
    // Copied because lv refers to the editor's level, which the case of the copy brought back
    // replaces.
    const level want = lv;
    expect_same_level(GetParam().keep(want), want);
}

INSTANTIATE_TEST_SUITE_P(rows, kept_files, ::testing::ValuesIn(KEPT_FILES), row_name());

// ---- The object under a place

// On two object layers, the upper hidden: a rectangle at (100, 100) 80 x 40,
// a point at (300, 300), a rectangle turned a quarter about (500, 100),
// an ellipse over the first rectangle's right end, and on the hidden
// layer a rectangle over everything.
level objects_to_find()
{
    level lv = make_level(20, 20);
    // Width and height are measured from x, y, which is also the point the object turns about.
    auto object = [](uint32_t id, object_shape shape, double x, double y, double w, double h, double turn = 0) {
        level_object o;
        o.id = id, o.shape = shape, o.x = x, o.y = y, o.width = w, o.height = h, o.rotation = turn;
        return o;
    };
    lv.object_layers.push_back({"objects", false, 1,
                                {object(1, object_shape::rectangle, 100, 100, 80, 40),
                                 object(2, object_shape::point, 300, 300, 0, 0),
                                 object(3, object_shape::rectangle, 500, 100, 60, 20, 90),
                                 object(4, object_shape::ellipse, 160, 100, 40, 40)}});
    lv.object_layers.push_back({"hidden", true, 1, {object(5, object_shape::rectangle, 0, 0, 800, 800)}});
    return lv;
}

struct find_case {
    const char *name;
    double x, y;
    uint32_t id;  // of the object found, 0 for none
};
NAMED_ROW_PRINTER(find_case)

class ObjectAt : public ::testing::TestWithParam<find_case> {};

TEST_P(ObjectAt, FindsTheTopmostShownObjectThere)
{
    const level lv = objects_to_find();
    // The place found is turned into an object of lv, or into null when there is none. Id 0 can
    // stand for no object because the ids in use start from 1.
    const level_object *o = object_of(lv, object_at(lv, GetParam().x, GetParam().y));
    EXPECT_EQ(o ? o->id : 0, GetParam().id);
}

// The turned rectangle is 60 x 20 at (500, 100); a quarter turn makes it cover x 480 to 500 and y
// 100 to 160, so (490, 150) is in it and (550, 110) is not. The ellipse spans x 160 to 200, so at
// (170, 120) it overlaps the first rectangle and wins as the later object. A point has no area and
// is found 5 away but not 7 away.
INSTANTIATE_TEST_SUITE_P(Objects, ObjectAt, ::testing::Values(
    find_case{"inside a rectangle", 120, 120, 1},
    find_case{"on its corner", 100, 100, 1},
    find_case{"beside it: nothing, the hidden layer's not seen", 90, 120, 0},
    find_case{"where a later object lies over it", 170, 120, 4},
    find_case{"near a point", 304, 303, 2},
    find_case{"too far from it", 307, 300, 0},
    find_case{"inside a turned rectangle", 490, 150, 3},
    find_case{"where it would lie unturned", 550, 110, 0}),
    row_name());

TEST(PlaceObject, MakesALayerForTheFirstAndGivesEachTheNextId)
{
    level lv = make_level(4, 4, 2);
    reset_history(lv);
    level_object point;
    point.shape = object_shape::point;
    EXPECT_EQ(place_object(lv, point), 1u);
    ASSERT_EQ(lv.object_layers.size(), 1u);
    EXPECT_EQ(lv.object_layers[0].name, NEW_OBJECT_LAYER_NAME);
    EXPECT_EQ(lv.object_layers[0].above_tile_layers, 2) << "above every tile layer";
    EXPECT_EQ(place_object(lv, point), 2u);
    // Place {0, 1} is the second object of the first object layer, the one with id 2. Its id is
    // not handed out again although it was the highest.
    EXPECT_TRUE(remove_object(lv, {0, 1}));
    EXPECT_EQ(place_object(lv, point), 3u) << "an id is never given twice";
    // The three undos take back the placing of 3, the removal and the placing of 2, in that order.
    // The first object and the layer made for it remain.
    EXPECT_TRUE(undo_step(lv));
    EXPECT_TRUE(undo_step(lv));
    EXPECT_TRUE(undo_step(lv));
    EXPECT_EQ(lv.object_layers.front().objects.size(), 1u) << "each change was one step";
    EXPECT_FALSE(move_object(lv, {0, 5}, 1, 1)) << "no such object";
}

TEST(PlaceObject, GoesOnTheTopmostShownLayer)
{
    level lv = objects_to_find();
    reset_history(lv);
    level_object point;
    point.shape = object_shape::point;
    // The highest id is 5 and belongs to the hidden layer, so ids there count as well when the
    // next one is chosen.
    EXPECT_EQ(place_object(lv, point), 6u);
    EXPECT_EQ(lv.object_layers[0].objects.back().id, 6u) << "not on the hidden layer above";
    // Now both object layers are hidden and none can be current, which -1 stands for. Placing must
    // then make a third layer instead of adding to one that is not seen.
    lv.object_layers[0].hidden = true;
    EXPECT_EQ(current_object_layer(lv), -1);
    EXPECT_EQ(place_object(lv, point), 7u);
    ASSERT_EQ(lv.object_layers.size(), 3u) << "a layer made, since none is shown";
    EXPECT_EQ(lv.object_layers[2].objects.size(), 1u);
}

}  // namespace
