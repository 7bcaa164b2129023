// The editor's commands in one table: every key, chord and panel button,
// what it does and when, with a line of description each, from which the
// help is drawn. The key handlers, the palette and the panel run the rows
// of their place in the table's order.
#pragma once
#include "input/key_press.h"
#include "view/art_layout.h"

// Where a row's trigger is looked at.
enum class command_place {
    map,      // the keys of each editing pass
    palette,  // the keys of each pass while the tile palette is open
    panel,    // the tool panel's buttons, on a left press inside the panel
    chooser,  // the keys of each pass while the chooser of levels is open
};

enum class command_pace {
    while_held,      // acts in every pass that finds the trigger down
    once_per_press,  // acts in the pass that first finds it down; a button press then waits for the release
};

// What a row needs of a modifier, either of its two keys.
enum class modifier { either, held, not_held };

struct command {
    command_place place;
    command_pace pace;
    int key;                   // a KEY_ constant, 0 for a panel button
    modifier ctrl;
    modifier shift;
    const art_rect *button;    // a panel button's rectangle, relative to the panel's corner; null for a key
    bool (*when)();            // what must hold besides the trigger, or null
    bool (*act)();             // the action; true when it did something, which for a panel button counts as a press
    press_edge *edge;          // once per press, a key: the edge its chord is read through, shared by rows of one key in two places
    const char *trigger_name;  // as the help names it: "Ctrl+Shift+Z", "Page Down", "panel: tile up"
    const char *description;   // the help's line for it
};

struct command_table {
    const command *rows;
    int count;
};
command_table all_commands();

// What the help lists of input that no row of the table takes: the
// pointer's uses on the map and the keys of the new level's form, which
// keep the order they are typed in.
struct help_row {
    const char *trigger_name;
    const char *description;
};
struct help_rows {
    const help_row *rows;
    int count;
};

// Whether key, with the Ctrl and Shift keys as given, is the row's chord.
bool chord_matches(const command &c, int key, bool ctrl, bool shift);

// One run over the rows of a place and pace, in the table's order.
struct command_run {
    command_place place;
    command_pace pace;
    int next_row;  // index into the table of the next row to look at
    bool acted;    // a row of this run acted
};
command_run start_commands(command_place place, command_pace pace);
// Looks at the run's rows from next_row on and acts on each one
// triggered; true once all have been looked at. With `resume`, a row that
// starts a mode stops the run, which `resume` continues in the pass the
// mode ends in (input/input_mode.h), and the result is false.
bool run_commands(command_run &run, void (*resume)());
// Reads the edges of a place's once-per-press rows without acting, so that
// what is already down counts as no press there (the palette as it opens).
void note_keys_down(command_place place);
