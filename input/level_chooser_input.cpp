/*
 * Runs the chooser as a mode in two phases. While chooser_shown is set, each pass runs the
 * chooser's key rows, then the wheel, the pointer and the click; after close_chooser, releasing
 * keeps the mode until every key and button is up. Keys and wheel change the selection through
 * pick, which keeps it in the list and scrolls the rows, while the pointer sets it directly, as it
 * can only reach a row that is shown.
 */
#include "input/level_chooser_input.h"

#include <algorithm>

#include "input/any_key.h"
#include "input/commands.h"
#include "input/input_mode.h"
#include "input/key_press.h"
#include "input/level_switch.h"
#include "input/pointer.h"
#include "input/quit_request.h"
#include "map/level_choices.h"
#include "view/level_chooser.h"
#include "view/overlay_state.h"
#include "view/readout.h"

namespace {

press_edge left_button;      // the left button alone, in the chooser
bool releasing = false;      // closed: the mode waits for every key and button to come up
int last_x = -1, last_y = -1;  // the pointer at the pass before; a pointer that moves picks the level under it

int level_count() { return int(chooser_levels.levels.size()); }

// The pick within the list, and the rows shown around it.
void pick(int index)
{
    // An empty list would give an upper bound of -1, below the lower one, which clamp does not
    // allow; max holds it at 0.
    chooser_selected = std::clamp(index, 0, std::max(0, level_count() - 1));
    if (chooser_selected < chooser_first)
        chooser_first = chooser_selected;
    // Scrolls just far enough to make the pick the last row shown: with 10 rows from 0, a pick of
    // 12 moves the first row to 3.
    if (chooser_selected >= chooser_first + CHOOSER_ROWS)
        chooser_first = chooser_selected - CHOOSER_ROWS + 1;
}

void close_chooser()
{
    chooser_shown = false;
    releasing = true;
}

// The chosen level opens once the chooser is closed; a refusal goes to the readout line.
void open_picked()
{
    if (level_count() == 0)
        return close_chooser();
    const level_choice choice = chooser_levels.levels[size_t(chooser_selected)];
    close_chooser();
    std::string why;
    // Picking the level that is already open just closes the chooser.
    if (!choice.open_now && !open_other_level(choice.level.path, nullptr, why))
        show_readout_message(why);
}

void follow_pointer()
{
    const int x = pointer_x(), y = pointer_y();
    // A pointer at rest leaves the pick alone; otherwise it would take back what the keys or the
    // wheel picked.
    if (x == last_x && y == last_y)
        return;
    last_x = x;
    last_y = y;
    const int row = chooser_row_at(x, y, chooser_first, level_count());
    if (row >= 0)
        chooser_selected = row;
}

void chooser_open_step()
{
    command_run keys = start_commands(command_place::chooser, command_pace::once_per_press);
    run_commands(keys, nullptr);
    // One of the key rows may just have closed the chooser, and the mouse must then not act on it.
    if (!chooser_shown)
        return;
    pick(chooser_selected - wheel_notches());
    follow_pointer();
    if (pressed_now(pointer_buttons() == LEFT_BUTTON_ONLY, left_button) &&
        chooser_row_at(pointer_x(), pointer_y(), chooser_first, level_count()) >= 0) {
        // The keys may have moved the pick since the pointer last moved, so the click picks the
        // row under it anew.
        chooser_selected = chooser_row_at(pointer_x(), pointer_y(), chooser_first, level_count());
        open_picked();
    }
}

bool chooser_step()
{
    if (quit_requested()) {
        chooser_shown = releasing = false;
        return false;
    }
    if (releasing) {
        releasing = !all_keys_and_buttons_up();
        return releasing;
    }
    chooser_open_step();
    // In the pass that closes the chooser releasing is already set, so the mode goes on into the
    // wait.
    return releasing || chooser_shown;
}

const input_mode CHOOSER_MODE = {chooser_step, mode_frame::composed};

}  // namespace

bool open_level_chooser()
{
    chooser_levels = levels_to_open();
    ++chooser_version;
    chooser_first = 0;
    const auto open_now = std::find_if(chooser_levels.levels.begin(), chooser_levels.levels.end(),
                                       [](const level_choice &c) { return c.open_now; });
    pick(open_now == chooser_levels.levels.end() ? 0 : int(open_now - chooser_levels.levels.begin()));
    chooser_shown = true;
    releasing = false;
    last_x = pointer_x();
    last_y = pointer_y();
    // Keys and button already down are noted before begin_mode runs the first step, or they would
    // act on the chooser as it opens.
    note_keys_down(command_place::chooser);
    pressed_now(pointer_buttons() == LEFT_BUTTON_ONLY, left_button);
    begin_mode(CHOOSER_MODE);
    return true;
}

bool chooser_up()
{
    pick(chooser_selected - 1);
    return true;
}

bool chooser_down()
{
    pick(chooser_selected + 1);
    return true;
}

bool chooser_page_up()
{
    pick(chooser_selected - CHOOSER_ROWS);
    return true;
}

bool chooser_page_down()
{
    pick(chooser_selected + CHOOSER_ROWS);
    return true;
}

bool chooser_first_level()
{
    pick(0);
    return true;
}

bool chooser_last_level()
{
    pick(level_count() - 1);
    return true;
}

bool chooser_open()
{
    // Enter and Escape can both be found down in one pass; the row that runs second finds the
    // chooser closed and does nothing.
    if (!chooser_shown)
        return false;
    open_picked();
    return true;
}

bool chooser_close()
{
    if (!chooser_shown)
        return false;
    close_chooser();
    return true;
}
