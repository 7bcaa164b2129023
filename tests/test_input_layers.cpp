// The brush's keys (flips, the eraser, the copied block as a stamp), what
// ends a stamp or a random set, and the layer keys, called as the
// command table calls them, on a level of layers: what each changes, what
// each refuses and says, and that undo takes a layer change back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "input/brush_keys.h"
#include "input/layer_keys.h"
#include "input/pointer_edit.h"
#include "input/tile_steps.h"
#include "map/edit_history.h"
#include "map/editor_state.h"
#include "map/map_edit.h"
#include "map/open_level.h"
#include "tests/named_rows.h"
#include "tests/test_support.h"
#include "view/readout.h"

namespace {

// A level of `layers` layers of 10 x 6 cells, its history empty, the
// brush plain, the readout line clear.
void open_layers(int layers)
{
    // The level, current layer, brush, copied block and readout line are globals that outlive a
    // test, so without this reset a test would start from whatever the one before it left.
    start_allegro_without_display();
    level &lv = current_level();
    lv = make_level(10, 6, layers, tile_cell(1));
    // This comes after the level is replaced, so that no step recorded on the previous level can
    // be undone into the new one.
    reset_history(lv);
    current_layer = 0;
    current_tile = 5;
    brush_flips = 0;
    brush_erases = false;
    end_brush_patterns();
    // clip_dx alone marks the copied block as absent; clip_cells and clip_dy may keep old values,
    // and stamp_from_block_key must still refuse.
    clip_dx = CLIP_EMPTY;
    show_readout_message("");
}

// Serves both as what a row wants and as what seen() reads back, so the two compare field by
// field. The rows fill it by position, so a field moved here shifts their values.
struct layers_seen {
    int count, current;
    std::vector<bool> hidden;
    std::string message;  // on the readout line
};

layers_seen seen()
{
    layers_seen s{int(current_level().layers.size()), current_layer, {}, readout_now().message};
    for (const tile_layer &l : current_level().layers)
        s.hidden.push_back(l.hidden);
    return s;
}

// One press sequence and the state it must leave. The keys are plain function pointers returning
// whether they acted, the same shape for each layer key, so a row can chain them.
struct layer_key_case {
    const char *name;
    int layers, start_layer;
    std::vector<bool (*)()> keys;  // in order, each pressed once
    bool acted;                    // the last key did something
    layers_seen want;
};
NAMED_ROW_PRINTER(layer_key_case)

class LayerKeys : public ::testing::TestWithParam<layer_key_case> {
protected:
    // Leaves a level of one layer with layer 0 current, so that a later test does not inherit a
    // count or a current layer from the last row.
    void TearDown() override { open_layers(1); }
};

// Presses the row's keys in order and compares the whole visible result. The starting layer is set
// after open_layers, which puts it back to 0.
TEST_P(LayerKeys, ChangeTheLayersOrSayWhyNot)
{
    const layer_key_case &c = GetParam();
    open_layers(c.layers);
    current_layer = c.start_layer;
    bool acted = false;
    // Each press overwrites the last result, so for "H again shows it" only the second press is
    // judged by its return value; the first shows only through the hidden flags.
    for (bool (*key)() : c.keys)
        acted = key();
    EXPECT_EQ(acted, c.acted);
    const layers_seen s = seen();
    EXPECT_EQ(s.count, c.want.count);
    EXPECT_EQ(s.current, c.want.current);
    EXPECT_EQ(s.hidden, c.want.hidden);
    EXPECT_EQ(s.message, c.want.message);
}

// Wanted where a key must say nothing. It can be compared exactly because open_layers clears the
// line first.
const std::string NONE;

// Adding from layer 0 of 2 puts the new layer at index 1 and moves there. Deleting layer 1 of 3
// keeps index 1, now held by the old layer 2; deleting layer 2 of 3 would leave index 2 past the
// end, so it drops to 1. The row at the layer limit spells out 8 and 7 beside LEVEL_LAYERS_MAX, so
// a change of that constant means changing the row too.
INSTANTIATE_TEST_SUITE_P(Keys, LayerKeys, ::testing::Values(
    layer_key_case{"L goes up", 3, 0, {layer_up_key}, true, {3, 1, {false, false, false}, NONE}},
    layer_key_case{"L stops at the top", 3, 2, {layer_up_key}, false, {3, 2, {false, false, false}, NONE}},
    layer_key_case{"Shift+L goes down", 3, 2, {layer_down_key}, true, {3, 1, {false, false, false}, NONE}},
    layer_key_case{"Shift+L stops at the bottom", 3, 0, {layer_down_key}, false, {3, 0, {false, false, false}, NONE}},
    layer_key_case{"L on a level of one layer", 1, 0, {layer_up_key}, false, {1, 0, {false}, NONE}},
    layer_key_case{"H hides the current layer", 3, 1, {hide_layer_key}, true, {3, 1, {false, true, false}, NONE}},
    layer_key_case{"H again shows it", 3, 1, {hide_layer_key, hide_layer_key}, true,
                   {3, 1, {false, false, false}, NONE}},
    layer_key_case{"Ctrl+L adds above and goes there", 2, 0, {add_layer_key}, true,
                   {3, 1, {false, false, false}, NONE}},
    layer_key_case{"Ctrl+L on the top layer", 2, 1, {add_layer_key}, true, {3, 2, {false, false, false}, NONE}},
    layer_key_case{"Ctrl+L at eight layers", LEVEL_LAYERS_MAX, 7, {add_layer_key}, false,
                   {8, 7, std::vector<bool>(8, false), "No layer added: 8 layers at most"}},
    layer_key_case{"Ctrl+Shift+L deletes, the layer above taking its place", 3, 1, {delete_layer_key}, true,
                   {2, 1, {false, false}, NONE}},
    layer_key_case{"Ctrl+Shift+L on the top layer goes down", 3, 2, {delete_layer_key}, true,
                   {2, 1, {false, false}, NONE}},
    layer_key_case{"Ctrl+Shift+L keeps the last layer", 1, 0, {delete_layer_key}, false,
                   {1, 0, {false}, "The last layer cannot be deleted"}}),
    row_name());

// A level near the cells a level may have takes no layer that would pass it.
TEST(LayerKeysRefuse, ALayerPastTheCellsALevelMayHave)
{
    // Run first for the started library and the cleared message; the level it makes is replaced at
    // once by one of the greatest sides, which needs its own history reset.
    open_layers(1);
    level &lv = current_level();
    lv = make_level(LEVEL_SIDE_MAX, LEVEL_SIDE_MAX);
    reset_history(lv);
    EXPECT_FALSE(add_layer_key());
    EXPECT_EQ(lv.layers.size(), 1u);
    EXPECT_EQ(std::string(readout_now().message), "No layer added: more than 16777216 cells in all the layers");
    // There is no fixture to tidy up here, so the small level is put back by hand. The checks
    // above are EXPECTs, which do not return early, so a failed one still gets here.
    open_layers(1);
}

struct undo_case {
    const char *name;
    int layers, start_layer;
    bool (*key)();
};
NAMED_ROW_PRINTER(undo_case)

class LayerUndo : public ::testing::TestWithParam<undo_case> {
protected:
    void TearDown() override { open_layers(1); }
};

// One undo takes the change back whole, cells and flags; redo makes it again.
TEST_P(LayerUndo, TakesTheChangeBackInOneStep)
{
    // Drives one key, then one undo, then one redo, and compares the level with copies taken
    // before and after the key.
    const undo_case &c = GetParam();
    open_layers(c.layers);
    level &lv = current_level();
    // Gives each layer its own tile in cell 3 (10, 11, 12 from the bottom) with a flip bit, so a
    // layer restored at the wrong index or without its flips fails the comparison.
    for (int layer = 0; layer < c.layers; ++layer)
        lv.layers[layer].cells[3] = tile_cell(10 + layer) | FLIP_H;
    // The cells above are written straight into the layers, so this call follows the last write
    // and comes before the history is reset and the copy is taken.
    level_rebuilt(lv);
    reset_history(lv);
    current_layer = c.start_layer;
    // Copied by value, because lv refers to the live level that the key, the undo and the redo all
    // change.
    const level before = lv;
    ASSERT_TRUE(c.key());
    const level after = lv;
    ASSERT_TRUE(undo_step(lv));
    EXPECT_EQ(lv.layers.size(), before.layers.size());
    for (size_t i = 0; i < before.layers.size(); ++i) {
        EXPECT_EQ(lv.layers[i].cells, before.layers[i].cells) << "layer " << i;
        EXPECT_EQ(lv.layers[i].hidden, before.layers[i].hidden) << "layer " << i;
    }
    // Asks only for a layer that exists: undoing an add shrinks the level while the current layer
    // may still be the added one.
    EXPECT_LT(current_layer, int(lv.layers.size()));
    ASSERT_TRUE(redo_step(lv));
    EXPECT_EQ(lv.layers.size(), after.layers.size());
    EXPECT_EQ(lv.content, after.content);
    // The history was empty before the key, so after undo and redo a count above 1 would mean that
    // the key recorded its change in pieces.
    EXPECT_FALSE(undo_steps() > 1) << "one key, one step";
}

// A middle layer and the top one are both deleted, since undo has to insert between layers in one
// case and put a layer back at the end in the other.
INSTANTIATE_TEST_SUITE_P(Keys, LayerUndo, ::testing::Values(
    undo_case{"a layer hidden", 3, 1, hide_layer_key},
    undo_case{"a layer added", 2, 0, add_layer_key},
    undo_case{"a layer deleted", 3, 1, delete_layer_key},
    undo_case{"the top layer deleted", 3, 2, delete_layer_key}),
    row_name());

// ---- The brush

struct brush_case {
    const char *name;
    std::function<void()> keys;
    cell_t painted;  // what a paint then writes
};
NAMED_ROW_PRINTER(brush_case)

class Brush : public ::testing::TestWithParam<brush_case> {
protected:
    void SetUp() override { open_layers(2); }
    void TearDown() override { open_layers(1); }
};

// The keys only change the brush state; brush_cell() then turns it into the cell that is painted,
// so a row tests the keys and that conversion together.
TEST_P(Brush, PaintsWhatItsKeysMadeIt)
{
    GetParam().keys();
    level &lv = current_level();
    ASSERT_TRUE(paint_at(lv, 1, {4, 2}, brush_cell()));
    EXPECT_EQ(level_cell(lv, 1, {4, 2}), GetParam().painted);
    EXPECT_EQ(current_tile, 5) << "the tile in hand stays as it is";
}

// Where a tile is chosen after E, the steps go from 5 to 6 and back to 5, so it is the act of
// choosing that ends the eraser, not a different number. The eraser paints CELL_EMPTY with no flip
// bits added, yet the flips are kept for the next tile.
INSTANTIATE_TEST_SUITE_P(Keys, Brush, ::testing::Values(
    brush_case{"plain", [] {}, tile_cell(5)},
    brush_case{"X", [] { flip_brush_across(); }, tile_cell(5) | FLIP_H},
    brush_case{"Y", [] { flip_brush_down(); }, tile_cell(5) | FLIP_V},
    brush_case{"X and Y", [] { flip_brush_across(), flip_brush_down(); }, tile_cell(5) | FLIP_H | FLIP_V},
    brush_case{"X twice", [] { flip_brush_across(), flip_brush_across(); }, tile_cell(5)},
    brush_case{"E", [] { eraser_key(); }, CELL_EMPTY},
    brush_case{"E with flips", [] { flip_brush_down(), eraser_key(); }, CELL_EMPTY},
    brush_case{"E twice: the tile in hand again", [] { eraser_key(), eraser_key(); }, tile_cell(5)},
    brush_case{"E, then a tile chosen", [] { eraser_key(), step_tile(1, tile_reach::tile_keys), step_tile(-1, tile_reach::tile_keys); },
               tile_cell(5)},
    brush_case{"E, X, then a tile chosen keeps the flip",
               [] { eraser_key(), flip_brush_across(), step_tile(1, tile_reach::tile_keys),
                    step_tile(-1, tile_reach::tile_keys); },
               tile_cell(5) | FLIP_H}),
    row_name());

struct pick_case {
    const char *name;
    cell_t cell;  // the picked cell
    int tile;     // current_tile after
    cell_t flips;
    bool erases;
};
NAMED_ROW_PRINTER(pick_case)

class Pick : public ::testing::TestWithParam<pick_case> {
protected:
    void SetUp() override { open_layers(2); }
    void TearDown() override { open_layers(1); }
};

// Picking takes the cell of the current layer as it is: tile and flips, or the eraser.
TEST_P(Pick, TakesTheCellOfTheCurrentLayer)
{
    const pick_case &c = GetParam();
    level &lv = current_level();
    set_level_cell(lv, 1, cell_index(lv, 7, 3), c.cell);
    // Starts with a flip and a terrain that the pick has to deal with: a plain cell must clear
    // FLIP_D to 0, while an empty cell must leave it alone.
    brush_flips = FLIP_D;
    brush_terrain = 0;
    ASSERT_TRUE(pick_at(lv, 1, {7, 3}));
    EXPECT_EQ(brush_terrain, NO_TERRAIN) << "a pick makes the brush a tile (or the eraser) again";
    EXPECT_EQ(current_tile, c.tile);
    EXPECT_EQ(brush_flips, c.flips);
    EXPECT_EQ(brush_erases, c.erases);
    // For the empty cell brush_flips is still FLIP_D here, so this also shows that the eraser
    // overrides the flips.
    EXPECT_EQ(brush_cell(), c.cell) << "painting the pick gives the cell back";
}

// Tile 40000 is more than a signed 16-bit number can hold, so the tile must come through whole
// beside its flip bits. An empty cell has no tile to take, so the tile in hand stays 5.
INSTANTIATE_TEST_SUITE_P(Cells, Pick, ::testing::Values(
    pick_case{"a plain cell", tile_cell(9), 9, 0, false},
    pick_case{"a flipped cell", tile_cell(40000) | FLIP_H | FLIP_D, 40000, FLIP_H | FLIP_D, false},
    pick_case{"an empty cell", CELL_EMPTY, 5, FLIP_D, true}),
    row_name());

// ---- The stamp and the random set

// The copied block of 2 x 1 cells: tile 7, then tile 8 flipped.
void copy_two_cells()
{
    clip_cells[clip_index(0, 0)] = tile_cell(7);
    clip_cells[clip_index(1, 0)] = tile_cell(8) | FLIP_V;
    // These are the offsets to the block's last cell, not its size: 1 and 0 stand for 2 x 1 cells.
    // Setting clip_dx also ends the CLIP_EMPTY state.
    clip_dx = 1;
    clip_dy = 0;
}

struct pattern_case {
    const char *name;
    std::function<void()> keys;
    std::vector<cell_t> row;  // cells (3, 2) to (5, 2) of layer 1 after a paint at (3, 2), the rest tile 1
    bool stamp, random;       // what the brush is then
};
NAMED_ROW_PRINTER(pattern_case)

class Patterns : public ::testing::TestWithParam<pattern_case> {
protected:
    void SetUp() override { open_layers(2); }
    void TearDown() override { open_layers(1); }
};

// Checks the brush's kind before painting, then the painted row. Layer 1 is filled with tile 1
// first, so a cell that the brush did not reach can be told from one it wrote.
TEST_P(Patterns, PaintAsTheyAreOrEnd)
{
    const pattern_case &c = GetParam();
    fill_level_layer(current_level(), 1, tile_cell(1));
    c.keys();
    EXPECT_EQ(stamp_brush(), c.stamp);
    EXPECT_EQ(random_brush(), c.random);
    current_layer = 1;
    paint_brush_at({3, 2}, {3, 2});
    const level &lv = current_level();
    // The extra parentheses are needed: the preprocessor would otherwise split the braced list at
    // its commas into several macro arguments.
    EXPECT_EQ((std::vector<cell_t>{level_cell(lv, 1, {3, 2}), level_cell(lv, 1, {4, 2}), level_cell(lv, 1, {5, 2})}), c.row);
}

// Mirroring swaps the two cells and adds FLIP_H to each, so 7 and 8 with FLIP_V become 8 with both
// flips and 7 with FLIP_H. A tile chosen after P gives 8, not 6: the step goes on from the stamp's
// 7 instead of the earlier 5. A random set of one tile makes the draw certain. The eraser leaves
// the stamp set but paints a single empty cell in its place.
INSTANTIATE_TEST_SUITE_P(Keys, Patterns, ::testing::Values(
    pattern_case{"P takes the copied block", [] { copy_two_cells(), stamp_from_block_key(); },
                 {tile_cell(7), tile_cell(8) | FLIP_V, tile_cell(1)}, true, false},
    pattern_case{"P with nothing copied does nothing", [] { EXPECT_FALSE(stamp_from_block_key()); },
                 {tile_cell(5), tile_cell(1), tile_cell(1)}, false, false},
    pattern_case{"X mirrors the stamp, not the brush's flips",
                 [] { copy_two_cells(), stamp_from_block_key(), flip_brush_across(); },
                 {tile_cell(8) | FLIP_V | FLIP_H, tile_cell(7) | FLIP_H, tile_cell(1)}, true, false},
    pattern_case{"a tile chosen ends the stamp",
                 [] { copy_two_cells(), stamp_from_block_key(), step_tile(1, tile_reach::tile_keys); },
                 {tile_cell(8), tile_cell(1), tile_cell(1)}, false, false},
    pattern_case{"a pick ends the random set",
                 [] { toggle_random_tile(brush_random, 30, 1), pick_at(current_level(), 1, {0, 0}); },
                 {tile_cell(1), tile_cell(1), tile_cell(1)}, false, false},
    pattern_case{"a stamp ends the random set",
                 [] { toggle_random_tile(brush_random, 30, 1), copy_two_cells(), stamp_from_block_key(); },
                 {tile_cell(7), tile_cell(8) | FLIP_V, tile_cell(1)}, true, false},
    pattern_case{"a random set of one tile paints it with the brush's flips",
                 [] { toggle_random_tile(brush_random, 30, 1), flip_brush_down(); },
                 {tile_cell(30) | FLIP_V, tile_cell(1), tile_cell(1)}, false, true},
    pattern_case{"E erases one cell over a stamp", [] { copy_two_cells(), stamp_from_block_key(), eraser_key(); },
                 {CELL_EMPTY, tile_cell(1), tile_cell(1)}, true, false}),
    row_name());

}  // namespace
