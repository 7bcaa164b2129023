// The undo history and the bucket fill on the map alone, without the
// graphics library: what one step holds, what undo and redo give back, how
// many steps are kept and what they cost, and the areas a fill reaches.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "map/bucket_fill.h"
#include "map/edit_history.h"
#include "view/view_state.h"
#include "map/map_edit.h"
#include "map/map_file.h"
#include "map/map_grid.h"
#include "map/map_record.h"
#include "map/journal_record.h"
#include "map/map_path.h"
#include "map/recovery_copy.h"
#include "tests/level_access.h"
#include "tests/named_rows.h"

namespace {

// The journal's bytes the listener of a test appends to.
std::vector<uint8_t> *recorded_to()
{
    static std::vector<uint8_t> bytes;
    return &bytes;
}

using map_copy = std::vector<uint16_t>;

map_copy current_map() { return tiles(); }

// Every cell holds a value of its own, so a cell undone to the wrong value shows.
void mark_map()
{
    for (int i = 0; i < MAP_CELLS; ++i)
        put_tile_at(i, static_cast<uint16_t>(1000 + i));
}

class History : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_editor();
        fresh_level();
        mark_map();
        reset_history();
    }
};

// ---------------------------------------------------------------- one action, one step

struct action_case {
    const char *name;
    std::function<void()> act;  // everything the action does between two records
};

void PrintTo(const action_case &c, std::ostream *os) { *os << c.name; }

class OneActionOneStep : public History, public ::testing::WithParamInterface<action_case> {};

TEST_P(OneActionOneStep, UndoGivesBackTheMapBeforeItAndRedoTheMapAfter)
{
    const map_copy before = current_map();
    GetParam().act();
    const map_copy after = current_map();
    ASSERT_NE(after, before);
    EXPECT_TRUE(record_step());
    EXPECT_EQ(undo_steps(), 1);
    EXPECT_TRUE(undo_step());
    EXPECT_EQ(current_map(), before);
    EXPECT_TRUE(redo_step());
    EXPECT_EQ(current_map(), after);
    EXPECT_EQ(undo_steps(), 1);
    EXPECT_EQ(redo_steps(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    actions, OneActionOneStep,
    ::testing::Values(
        // A stroke over many passes, crossing itself and leaving the map.
        action_case{"StrokeOfManyCells",
                    [] {
                        for (int pass = 0; pass < 300; ++pass)
                            paint_at({pass % 120, (pass * 7) % 100}, pass % 5);
                    }},
        // F held for ten passes while the tile steps on: ten fills, one step.
        action_case{"FillHeldForTenPasses",
                    [] {
                        for (int pass = 0; pass < 10; ++pass)
                            fill_map(40 + pass);
                    }},
        action_case{"OneCellAtTheMapsLastIndex", [] { paint_at({99, 99}, 7); }},
        // Cells changed one by one before and after the layer changes whole, and one changed back.
        action_case{"PaintsAroundAFill",
                    [] {
                        paint_at({3, 3}, 7);
                        paint_at({5, 5}, 8);
                        fill_map(5);
                        paint_at({3, 3}, 9);
                        paint_at({6, 6}, 1000 + cell_index(6, 6));
                    }},
        // A layer given whole in which a few cells differ: runs of those alone.
        action_case{"AFewCellsOfALayerGivenWhole",
                    [] {
                        std::vector<cell_t> cells = current_level().layers[0].cells;
                        cells[0] = 1, cells[4000] = 2, cells[MAP_CELLS - 1] = 3;
                        set_level_layer(current_level(), 0, cells);
                    }},
        // Changes two and three cells apart: runs joined over a gap and runs kept apart.
        action_case{"ScatteredCells",
                    [] {
                        for (int i = 0; i < MAP_CELLS; i += (i % 2 ? 3 : 4))
                            put_tile_at(i, 0);
                    }},
        action_case{"Paste",
                    [] {
                        clip_dx = clip_dy = 3;
                        paste_clip_at(97, 10);
                    }},
        action_case{"BucketFill", [] {
                        fill_map(3);
                        for (int y = 0; y < MAP_SIZE; ++y)
                            put_tile(50, y, 4);
                        bucket_fill({10, 10}, 5);
                    }}),
    [](const ::testing::TestParamInfo<action_case> &info) { return std::string(info.param.name); });

TEST_F(History, ChangesThatLeaveTheMapAsItWasMakeNoStep)
{
    const std::vector<action_case> cases = {
        {"nothing done", [] {}},
        {"a cell painted with its own tile", [] { paint_at({4, 5}, map_tile(4, 5)); }},
        {"a cell painted and painted back", [] {
             const uint16_t was = map_tile(4, 5);
             paint_at({4, 5}, 1);
             paint_at({4, 5}, was);
         }},
        {"a paint outside the map", [] { paint_at({100, 3}, 9); }},
    };
    for (const action_case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.act();
        EXPECT_FALSE(record_step());
        EXPECT_EQ(undo_steps(), 0);
        EXPECT_FALSE(undo_step());
    }
}

TEST_F(History, ANewChangeAfterAnUndoDropsTheRedoSteps)
{
    paint_at({1, 1}, 1);
    record_step();
    paint_at({2, 2}, 2);
    record_step();
    undo_step();
    ASSERT_EQ(redo_steps(), 1);
    paint_at({3, 3}, 3);
    record_step();
    EXPECT_EQ(redo_steps(), 0);
    EXPECT_FALSE(redo_step());
    EXPECT_EQ(map_tile(2, 2), 1000 + cell_index(2, 2));
    EXPECT_EQ(undo_steps(), 2);
}

// Undo and redo close a change still open into a step of its own first, so
// they never apply a step over cells it does not know.
TEST_F(History, UndoAndRedoCloseAnOpenChangeFirst)
{
    const map_copy start = current_map();
    paint_at({1, 1}, 1);
    record_step();
    const map_copy first = current_map();
    paint_at({1, 1}, 2);  // still open
    EXPECT_TRUE(undo_step());
    EXPECT_EQ(current_map(), first);
    EXPECT_TRUE(undo_step());
    EXPECT_EQ(current_map(), start);

    EXPECT_TRUE(redo_step());
    paint_at({5, 5}, 5);  // open: it is a new change, which leaves nothing to redo
    EXPECT_FALSE(redo_step());
    EXPECT_EQ(map_tile(5, 5), 5);
    EXPECT_EQ(map_tile(1, 1), 1);
    EXPECT_EQ(undo_steps(), 2);
}

TEST_F(History, UndoRestoresCellsOnly)
{
    view_x = 7, view_y = 9, zoom_mode = ZOOM_NEAR, current_tile = 33;
    sel_x1 = 2, sel_y1 = 3, sel_x2 = 4, sel_y2 = 6;
    clip_dx = 2, clip_dy = 1, clip_cells[5] = 77;
    fill_map(current_tile);
    record_step();
    undo_step();
    redo_step();
    undo_step();
    EXPECT_EQ(view_x, 7);
    EXPECT_EQ(view_y, 9);
    EXPECT_EQ(zoom_mode, ZOOM_NEAR);
    EXPECT_EQ(current_tile, 33);
    EXPECT_EQ(sel_x1, 2);
    EXPECT_EQ(sel_y1, 3);
    EXPECT_EQ(sel_x2, 4);
    EXPECT_EQ(sel_y2, 6);
    EXPECT_EQ(clip_dx, 2);
    EXPECT_EQ(clip_dy, 1);
    EXPECT_EQ(clip_cells[5], 77);
}

// ---------------------------------------------------------------- bound and memory

TEST_F(History, KeepsTheLastThousandStepsAndDropsTheOldest)
{
    for (int stroke = 0; stroke <= HISTORY_STEPS; ++stroke) {
        paint_at({stroke % MAP_SIZE, stroke / MAP_SIZE}, 1);
        record_step();
    }
    EXPECT_EQ(undo_steps(), HISTORY_STEPS);
    int undone = 0;
    while (undo_step())
        ++undone;
    EXPECT_EQ(undone, HISTORY_STEPS);
    // The first stroke is beyond recall; every later one is taken back.
    map_copy want(MAP_CELLS);
    for (int i = 0; i < MAP_CELLS; ++i)
        want[i] = static_cast<uint16_t>(1000 + i);
    want[cell_index(0, 0)] = 1;
    EXPECT_EQ(current_map(), want);
    EXPECT_EQ(redo_steps(), HISTORY_STEPS);
}

struct memory_case {
    const char *name;
    std::function<void(int)> act;  // the n-th of a thousand actions
    std::size_t most_per_step;     // bytes a step may take, its own record included
    std::size_t least_per_step;    // bytes the changed cells need at the least
};

TEST_F(History, MemoryGrowsWithTheCellsTheStepsChanged)
{
    constexpr std::size_t WORD = sizeof(uint32_t);  // a step's words: run heads and each cell's XOR
    constexpr std::size_t MAP_BYTES = MAP_CELLS * WORD;
    constexpr std::size_t STEP_RECORD = sizeof(std::vector<uint32_t>);
    constexpr std::size_t RUN_HEAD = 2 * WORD;
    const std::vector<memory_case> cases = {
        {"one-cell strokes", [](int n) { paint_at({n % MAP_SIZE, n / MAP_SIZE}, 1); }, STEP_RECORD + RUN_HEAD + WORD, WORD},
        {"fills", [](int n) { fill_map(n % 2 ? 1 : 2); }, STEP_RECORD + RUN_HEAD + MAP_BYTES, MAP_BYTES},
        // Every other cell: a run apiece would cost three times a fill.
        {"every other cell", [](int n) {
             for (int i = 0; i < MAP_CELLS; i += 2)
                 put_tile_at(i, static_cast<uint16_t>(n + 1));
         },
         STEP_RECORD + RUN_HEAD + MAP_BYTES, MAP_BYTES / 2},
    };
    for (const memory_case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (int n = 0; n < HISTORY_STEPS; ++n) {
            c.act(n);
            ASSERT_TRUE(record_step());
        }
        const std::size_t steps_bytes = history_bytes();
        std::printf("%-18s 1000 steps: %zu bytes (%zu a step)\n", c.name, steps_bytes, steps_bytes / HISTORY_STEPS);
        EXPECT_LE(steps_bytes, HISTORY_STEPS * c.most_per_step);
        EXPECT_GE(steps_bytes, HISTORY_STEPS * c.least_per_step);
    }
}

// ---------------------------------------------------------------- levels of any size

struct size_case {
    const char *name;
    int width, height;
};
NAMED_ROW_PRINTER(size_case)

class LevelSizes : public ::testing::TestWithParam<size_case> {
protected:
    void SetUp() override { current_level() = make_level(GetParam().width, GetParam().height); }
    void TearDown() override { fresh_level(); }
};

// The far corner's place passes 16 bits on the largest level; the steps,
// undo, redo and the journal's records all carry it.
TEST_P(LevelSizes, StepsUndoRedoAndTheJournalReachEveryCorner)
{
    level &lv = current_level();
    reset_history(lv);
    const level start = lv;
    const std::vector<cell_pos> corners = {{0, 0}, {lv.width - 1, 0}, {0, lv.height - 1}, {lv.width - 1, lv.height - 1}};
    for (size_t i = 0; i < corners.size(); ++i)
        ASSERT_TRUE(paint_at(lv, 0, corners[i], int(40000 + i)));
    ASSERT_TRUE(record_step(lv));
    fill_block(lv, 0, {lv.width - 3, lv.height - 2, lv.width + 5, lv.height + 5}, 7);
    record_step(lv);
    const level painted = lv;

    std::vector<uint8_t> journal;
    append_journal_magic(journal);
    append_journal_base(journal, painted);  // the journal begins where the listener does
    set_history_listener([](history_event e, const level &, const uint32_t *w, size_t n) {
        static const journal_kind kinds[] = {journal_kind::base, journal_kind::step, journal_kind::undo,
                                             journal_kind::redo};
        if (e != history_event::reset)
            append_journal_record(*recorded_to(), kinds[int(e)], w, n);
    });
    *recorded_to() = journal;
    ASSERT_TRUE(undo_step(lv));
    ASSERT_TRUE(undo_step(lv));
    EXPECT_EQ(lv.layers[0].cells, start.layers[0].cells);
    EXPECT_EQ(lv.content, start.content);
    ASSERT_TRUE(redo_step(lv));
    ASSERT_TRUE(redo_step(lv));
    set_history_listener(nullptr);
    EXPECT_EQ(lv.layers[0].cells, painted.layers[0].cells);
    EXPECT_EQ(level_content(lv), lv.content) << "the content is kept up to date cell by cell";

    const std::vector<uint8_t> &bytes = *recorded_to();
    const journal_maps replayed = replay_journal(read_journal(bytes.data(), bytes.size()));
    EXPECT_EQ(replayed.lv.width, lv.width);
    EXPECT_EQ(replayed.lv.height, lv.height);
    EXPECT_EQ(replayed.lv.layers[0].cells, lv.layers[0].cells);
}

INSTANTIATE_TEST_SUITE_P(rows, LevelSizes,
                         ::testing::Values(size_case{"one cell", 1, 1}, size_case{"the plain level", 100, 100},
                                           size_case{"the largest side", 4096, 4096}),
                         row_name());

// ---------------------------------------------------------------- bucket fill

constexpr uint16_t OPEN = 0;
constexpr uint16_t WALL = 1;
constexpr uint16_t PAINT = 2;

using cell_test = std::function<bool(int x, int y)>;

struct bucket_case {
    const char *name;
    cell_test wall;     // cells holding WALL; all others hold OPEN
    cell_pos start;
    int tile;
    cell_test reached;  // cells the fill must give the tile, and no others
};

void PrintTo(const bucket_case &c, std::ostream *os) { *os << c.name; }

class BucketFill : public ::testing::TestWithParam<bucket_case> {};

TEST_P(BucketFill, FillsExactlyTheJoinedCellsOfTheStartTile)
{
    const bucket_case &c = GetParam();
    map_copy want(MAP_CELLS);
    int reached = 0;
    for (int x = 0; x < MAP_SIZE; ++x)
        for (int y = 0; y < MAP_SIZE; ++y) {
            const uint16_t v = c.wall(x, y) ? WALL : OPEN;
            put_tile(x, y, v);
            want[cell_index(x, y)] = c.reached(x, y) ? static_cast<uint16_t>(c.tile) : v;
            reached += c.reached(x, y);
        }
    EXPECT_EQ(bucket_fill(c.start, c.tile), reached);
    EXPECT_EQ(current_map(), want);
}

bool in_ring(int x, int y) { return x >= 10 && x <= 20 && y >= 10 && y <= 20; }
bool on_ring(int x, int y) { return in_ring(x, y) && (x == 10 || x == 20 || y == 10 || y == 20); }
bool inside_ring(int x, int y) { return in_ring(x, y) && !on_ring(x, y); }

INSTANTIATE_TEST_SUITE_P(
    shapes, BucketFill,
    ::testing::Values(
        bucket_case{"InsideARing", on_ring, {15, 15}, PAINT, inside_ring},
        bucket_case{"OutsideARing", on_ring, {0, 0}, PAINT, [](int x, int y) { return !in_ring(x, y); }},
        bucket_case{"TheRingItself", on_ring, {10, 14}, PAINT, on_ring},
        // A wall along the diagonal: 4-connected cells cannot pass it.
        bucket_case{"BelowADiagonalWall", [](int x, int y) { return x == y; }, {60, 10}, PAINT,
                    [](int x, int y) { return x > y; }},
        // The diagonal's cells touch only at corners: the fill stays in one.
        bucket_case{"OneCellOfADiagonal", [](int x, int y) { return x != y; }, {40, 40}, PAINT,
                    [](int x, int y) { return x == 40 && y == 40; }},
        // A step past a column's end must not land in the next column.
        bucket_case{"TopRowUnderAWall", [](int, int y) { return y == 1; }, {50, 0}, PAINT,
                    [](int, int y) { return y == 0; }},
        bucket_case{"BottomRowAboveAWall", [](int, int y) { return y == 98; }, {0, 99}, PAINT,
                    [](int, int y) { return y == 99; }},
        bucket_case{"LeftColumnBesideAWall", [](int x, int) { return x == 1; }, {0, 99}, PAINT,
                    [](int x, int) { return x == 0; }},
        bucket_case{"RightColumnBesideAWall", [](int x, int) { return x == 98; }, {99, 0}, PAINT,
                    [](int x, int) { return x == 99; }},
        bucket_case{"TheWholeMap", [](int, int) { return false; }, {99, 99}, PAINT,
                    [](int, int) { return true; }},
        bucket_case{"EqualTile", on_ring, {15, 15}, OPEN, [](int, int) { return false; }},
        bucket_case{"EqualInTheLow16Bits", on_ring, {15, 15}, 0x10000 + OPEN, [](int, int) { return false; }},
        bucket_case{"TileAbove65535KeepsItsLow16Bits", on_ring, {15, 15}, 0x10000 + PAINT, inside_ring},
        bucket_case{"CellPastTheRightEdge", [](int, int) { return false; }, {100, 5}, PAINT,
                    [](int, int) { return false; }},
        bucket_case{"CellAboveTheMap", [](int, int) { return false; }, {5, -1}, PAINT,
                    [](int, int) { return false; }}),
    [](const ::testing::TestParamInfo<bucket_case> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- recovery copy

namespace fs = std::filesystem;

std::vector<uint8_t> file_bytes(const char *name)
{
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Each case runs in a fresh folder of its own, from the start map marked saved.
class RecoveryCopy : public ::testing::Test {
protected:
    fs::path home, folder;
    void SetUp() override
    {
        home = fs::current_path();
        char pattern[] = "/tmp/tessarn-recovery-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        folder = pattern;
        fs::current_path(folder);
        reset_editor();
        fresh_level();
        mark_map_saved();
    }
    void TearDown() override
    {
        fs::current_path(home);
        fs::remove_all(folder);
    }
};

struct recovery_case {
    const char *name;
    std::function<void()> act;
    recovery_result want;
};

TEST_F(RecoveryCopy, KeptOnlyWhenTheMapDiffersFromTheLastSaveOrLoad)
{
    const std::vector<recovery_case> cases = {
        {"the start map", [] {}, recovery_result::nothing_to_keep},
        {"a painted cell", [] { paint_at({3, 4}, 5); }, recovery_result::kept},
        {"painted, then saved", [] { paint_at({3, 4}, 5), save_map_cells(); }, recovery_result::nothing_to_keep},
        {"saved, then painted", [] { save_map_cells(), paint_at({3, 4}, 5); }, recovery_result::kept},
        {"painted back to the start map", [] { paint_at({3, 4}, 5), paint_at({3, 4}, 0); },
         recovery_result::nothing_to_keep},
        {"a map loaded", [] {
             fill_map(8);
             write_map_file(MAP_FILE_NAME, tiles().data());
             fill_map(0);
             load_map_cells();
         },
         recovery_result::nothing_to_keep},
        {"a load that found no file", [] { paint_at({3, 4}, 5), load_map_cells(); }, recovery_result::kept},
        {"an old copy and no change", [] { std::ofstream(recovery_path()) << "\x01\x02\x03"; },
         recovery_result::nothing_to_keep},
        {"a folder in the copy's place", [] { paint_at({3, 4}, 5), fs::create_directory(recovery_path()); },
         recovery_result::failed},
        // The map file is what the user last saved; an ending run never writes it.
        {"the copy a link to the map", [] {
             fill_map(8);
             write_map_file(MAP_FILE_NAME, tiles().data());
             mark_map_saved();
             paint_at({3, 4}, 5);
             fs::create_symlink(MAP_FILE_NAME, recovery_path());
         },
         recovery_result::failed},
        {"the copy a link to a map not yet saved", [] {
             paint_at({3, 4}, 5);
             fs::create_symlink(MAP_FILE_NAME, recovery_path());
         },
         recovery_result::failed},
        {"the copy a link to another file", [] {
             paint_at({3, 4}, 5);
             std::ofstream("elsewhere.map") << "old";
             fs::create_symlink("elsewhere.map", recovery_path());
         },
         recovery_result::kept},
    };
    for (const recovery_case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.act();
        const bool old_copy = fs::is_regular_file(recovery_path());
        const std::vector<uint8_t> before = old_copy ? file_bytes(recovery_path()) : std::vector<uint8_t>();
        const bool map_there = fs::exists(MAP_FILE_NAME);
        const std::vector<uint8_t> map_before = file_bytes(MAP_FILE_NAME);
        std::string reason;
        EXPECT_EQ(keep_unsaved_map(reason), c.want) << reason;
        EXPECT_EQ(fs::exists(MAP_FILE_NAME), map_there);
        EXPECT_EQ(file_bytes(MAP_FILE_NAME), map_before) << "the map file is never written";
        if (c.want == recovery_result::kept) {
            uint16_t kept[MAP_CELLS];
            ASSERT_EQ(read_map_file(recovery_path(), kept), map_read_result::ok);
            EXPECT_EQ(std::vector<uint16_t>(kept, kept + MAP_CELLS), tiles());
        } else if (old_copy) {
            EXPECT_EQ(file_bytes(recovery_path()), before);
        } else if (c.want == recovery_result::nothing_to_keep) {
            EXPECT_FALSE(fs::exists(recovery_path()));
        }
        EXPECT_EQ(recovery_copy_exists(), fs::is_regular_file(recovery_path()));
        EXPECT_EQ(reason.empty(), c.want != recovery_result::failed) << reason;
    }
}

}  // namespace
