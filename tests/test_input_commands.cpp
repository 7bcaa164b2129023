// The command table: which key, with which modifiers, triggers which row
// in each place, and that no chord ever triggers two rows of one place.
#include <allegro.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "input/commands.h"
#include "tests/named_rows.h"

namespace {

// CTRL and SHIFT are the same value, so only the position of an argument tells them apart: Ctrl
// comes first, Shift second, in rows_for as in chord_case.
constexpr bool CTRL = true, SHIFT = true, NO = false;

// The trigger names of the rows of a place that the chord triggers.
std::vector<std::string> rows_for(command_place place, int key, bool ctrl, bool shift)
{
    std::vector<std::string> names;
    const command_table t = all_commands();
    // A match does not end the search: a chord claimed twice in one place gives two names, which
    // is what NoChordTriggersTwoRowsOfAPlace looks for. The place is tested first, so Page Down,
    // which has a row on the map and one in the palette, gives one name for each place.
    for (int i = 0; i < t.count; ++i)
        if (t.rows[i].place == place && chord_matches(t.rows[i], key, ctrl, shift))
            names.push_back(t.rows[i].trigger_name);
    return names;
}

// One chord pressed in one place, with the whole list of rows expected to answer it.
struct chord_case {
    const char *name;
    command_place place;
    int key;
    bool ctrl, shift;
    // The strings must equal the table's trigger_name to the letter, such as "C or Ctrl+C" for the
    // one row that takes both chords.
    std::vector<std::string> rows;  // trigger names of the rows it triggers; none for a free chord
};

NAMED_ROW_PRINTER(chord_case)

class Chords : public ::testing::TestWithParam<chord_case> {};

TEST_P(Chords, TriggerTheirRowsOnly)
{
    const chord_case &c = GetParam();
    // Whole lists are compared, so an extra row fails as surely as a missing one, and an empty
    // list passes only if no row at all matches.
    EXPECT_EQ(rows_for(c.place, c.key, c.ctrl, c.shift), c.rows);
}

// The panel has no short name here because its rows are worked by a button and carry key 0, so no
// chord is looked up for them.
constexpr command_place MAP = command_place::map, PALETTE = command_place::palette, CHOOSER = command_place::chooser;

// The chords of one key stand together to pin down which modifiers a row minds. Z steps the tile
// with or without Shift, but with Ctrl it must give undo alone, and with both redo alone; L has
// four different rows for its four chords. The free chords matter as much: Ctrl+X and Ctrl+E must
// give nothing, so a row that stopped minding Ctrl would fail here.
INSTANTIATE_TEST_SUITE_P(Table, Chords, ::testing::Values(
    chord_case{"Z steps the tile", MAP, KEY_Z, NO, NO, {"Z"}},
    chord_case{"Shift+Z steps the tile", MAP, KEY_Z, NO, SHIFT, {"Z"}},
    chord_case{"Ctrl+Z undoes and is never the tile step", MAP, KEY_Z, CTRL, NO, {"Ctrl+Z"}},
    chord_case{"Ctrl+Shift+Z redoes and is never undo", MAP, KEY_Z, CTRL, SHIFT, {"Ctrl+Shift+Z"}},
    chord_case{"Ctrl+Y redoes", MAP, KEY_Y, CTRL, NO, {"Ctrl+Y"}},
    chord_case{"Ctrl+Shift+Y redoes too", MAP, KEY_Y, CTRL, SHIFT, {"Ctrl+Y"}},
    chord_case{"Y alone flips the brush", MAP, KEY_Y, NO, NO, {"Y"}},
    chord_case{"Shift+Y flips the brush too", MAP, KEY_Y, NO, SHIFT, {"Y"}},
    chord_case{"X flips the brush", MAP, KEY_X, NO, NO, {"X"}},
    chord_case{"Ctrl+X is no flip", MAP, KEY_X, CTRL, NO, {}},
    chord_case{"E erases", MAP, KEY_E, NO, NO, {"E"}},
    chord_case{"Ctrl+E is nothing", MAP, KEY_E, CTRL, NO, {}},
    chord_case{"P takes the copied block as a stamp", MAP, KEY_P, NO, SHIFT, {"P"}},
    chord_case{"Ctrl+P is nothing", MAP, KEY_P, CTRL, NO, {}},
    chord_case{"Delete removes the object under the pointer", MAP, KEY_DEL, NO, NO, {"Delete"}},
    chord_case{"Enter names the object under the pointer", MAP, KEY_ENTER, NO, NO, {"Enter"}},
    chord_case{"L goes a layer up", MAP, KEY_L, NO, NO, {"L"}},
    chord_case{"Shift+L goes a layer down", MAP, KEY_L, NO, SHIFT, {"Shift+L"}},
    chord_case{"Ctrl+L adds a layer", MAP, KEY_L, CTRL, NO, {"Ctrl+L"}},
    chord_case{"Ctrl+Shift+L deletes the layer", MAP, KEY_L, CTRL, SHIFT, {"Ctrl+Shift+L"}},
    chord_case{"H hides the layer", MAP, KEY_H, NO, NO, {"H"}},
    chord_case{"Ctrl+H is nothing", MAP, KEY_H, CTRL, NO, {}},
    chord_case{"O shows the objects", MAP, KEY_O, NO, NO, {"O"}},
    chord_case{"Ctrl+O opens the chooser, not the objects' switch", MAP, KEY_O, CTRL, NO, {"Ctrl+O"}},
    chord_case{"Ctrl+A is nothing", MAP, KEY_A, CTRL, NO, {}},
    chord_case{"Shift+A steps the tile", MAP, KEY_A, NO, SHIFT, {"A"}},
    chord_case{"Ctrl+F is nothing", MAP, KEY_F, CTRL, NO, {}},
    chord_case{"Ctrl+C copies as C does", MAP, KEY_C, CTRL, NO, {"C or Ctrl+C"}},
    chord_case{"Ctrl+V pastes as V does", MAP, KEY_V, CTRL, NO, {"V or Ctrl+V"}},
    chord_case{"B fills at the pointer", MAP, KEY_B, NO, NO, {"B"}},
    chord_case{"Shift+B replaces everywhere", MAP, KEY_B, NO, SHIFT, {"Shift+B"}},
    chord_case{"R fills the block", MAP, KEY_R, NO, NO, {"R"}},
    chord_case{"Ctrl+R is nothing", MAP, KEY_R, CTRL, NO, {}},
    chord_case{"Ctrl+S saves", MAP, KEY_S, CTRL, NO, {"Ctrl+S"}},
    chord_case{"S alone is free", MAP, KEY_S, NO, NO, {}},
    chord_case{"T opens the palette", MAP, KEY_T, NO, SHIFT, {"T"}},
    chord_case{"Ctrl+T is nothing", MAP, KEY_T, CTRL, NO, {}},
    chord_case{"an arrow with Ctrl still scrolls", MAP, KEY_DOWN, CTRL, NO, {"Down"}},
    chord_case{"1 with Shift still zooms", MAP, KEY_1, NO, SHIFT, {"1"}},
    chord_case{"Page Down steps through the set", MAP, KEY_PGDN, NO, NO, {"Page Down"}},
    chord_case{"Escape is no map command", MAP, KEY_ESC, NO, NO, {}},
    chord_case{"T closes the palette, with Ctrl too", PALETTE, KEY_T, CTRL, NO, {"T"}},
    chord_case{"Escape closes the palette", PALETTE, KEY_ESC, NO, NO, {"Escape"}},
    chord_case{"Page Down turns the palette's page", PALETTE, KEY_PGDN, NO, NO, {"Page Down"}},
    chord_case{"F does nothing in the palette", PALETTE, KEY_F, NO, NO, {}},
    chord_case{"W turns the palette to the terrains and back", PALETTE, KEY_W, NO, SHIFT, {"W"}},
    chord_case{"W is no map command", MAP, KEY_W, NO, NO, {}},
    chord_case{"Ctrl+O opens the chooser of levels", MAP, KEY_O, CTRL, NO, {"Ctrl+O"}},
    chord_case{"Ctrl+Shift+O opens it too", MAP, KEY_O, CTRL, SHIFT, {"Ctrl+O"}},
    chord_case{"Ctrl+N opens the new level's form", MAP, KEY_N, CTRL, NO, {"Ctrl+N"}},
    chord_case{"N alone is free", MAP, KEY_N, NO, NO, {}},
    chord_case{"I switches the cell line", MAP, KEY_I, NO, NO, {"I"}},
    chord_case{"Ctrl+I is nothing", MAP, KEY_I, CTRL, NO, {}},
    chord_case{"M switches the radar's colours", MAP, KEY_M, NO, SHIFT, {"M"}},
    chord_case{"F1 opens the help, with Ctrl too", MAP, KEY_F1, CTRL, NO, {"F1"}},
    chord_case{"Enter opens the level picked out", CHOOSER, KEY_ENTER, NO, NO, {"Enter"}},
    chord_case{"Escape closes the chooser", CHOOSER, KEY_ESC, NO, NO, {"Escape"}},
    chord_case{"Down moves the pick", CHOOSER, KEY_DOWN, NO, NO, {"Down"}},
    chord_case{"F does nothing in the chooser", CHOOSER, KEY_F, NO, NO, {}}),
    row_name());

// A new row that takes a chord already taken in its place fails here.
TEST(CommandTable, NoChordTriggersTwoRowsOfAPlace)
{
    // Tries each key with all four settings of the modifiers in each of the three places. Keys
    // start at 1 because 0 marks a row without a key. The bound is "at most one", not "exactly
    // one", since a free chord gives an empty list.
    for (command_place place : {MAP, PALETTE, CHOOSER})
        for (int key = 1; key < KEY_MAX; ++key)
            for (bool ctrl : {NO, CTRL})
                for (bool shift : {NO, SHIFT})
                    EXPECT_LE(rows_for(place, key, ctrl, shift).size(), 1u)
                        << "key " << key << (ctrl ? " with Ctrl" : "") << (shift ? " with Shift" : "");
}

// What the runners and the help rely on: a once-per-press key row reads
// an edge and a held row none; a panel row has its button and no key;
// every row has a name and a line.
TEST(CommandTable, EveryRowIsWhole)
{
    const command_table t = all_commands();
    // Names of the panel rows met so far; insert reports false in its second member when the name
    // is already there.
    std::set<std::string> panel_names;
    for (int i = 0; i < t.count; ++i) {
        const command &c = t.rows[i];
        // The trace text is built before the name is checked, so a null name is replaced here.
        SCOPED_TRACE(c.trigger_name ? c.trigger_name : "a row without a name");
        // An ASSERT, unlike the checks after it: a null name must end the test before it is turned
        // into a std::string for the set below.
        ASSERT_TRUE(c.trigger_name && *c.trigger_name);
        EXPECT_TRUE(c.description && *c.description);
        EXPECT_TRUE(c.act);
        if (c.place == command_place::panel) {
            EXPECT_TRUE(c.button);
            EXPECT_EQ(c.key, 0);
            EXPECT_TRUE(panel_names.insert(c.trigger_name).second) << "two panel rows of one name";
            // Panel rows end here, since the checks below ask the opposite of them: no button, and
            // a key above 0.
            continue;
        }
        EXPECT_FALSE(c.button);
        EXPECT_GT(c.key, 0);
        // Compared both ways: a once-per-press row without an edge fails, and so does a held row
        // that has one.
        EXPECT_EQ(c.edge != nullptr, c.pace == command_pace::once_per_press);
        // Reads as "if the place is not the map, the pace is once per press"; map rows may have
        // either pace.
        EXPECT_TRUE(c.place == MAP || c.pace == command_pace::once_per_press)
            << "the palette's and the chooser's keys act once per press";
    }
    // Names are distinct by the check above, so this is the number of panel rows. A row added to
    // the panel or taken from it needs this figure changed with it.
    EXPECT_EQ(panel_names.size(), 6u);
}

}  // namespace
