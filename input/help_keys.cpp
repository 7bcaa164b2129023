/*
 * Gathers the help's text from the command table as the help opens, then runs as a mode in two
 * phases: help_step turns pages until a fresh key comes, and after close_help it waits in
 * releasing until every key and button is up. The text, the page and the noted keys must be set
 * before begin_mode, which runs the first step at once.
 */
#include "input/help_keys.h"

#include "input/any_key.h"
#include "input/commands.h"
#include "input/input_mode.h"
#include "input/key_press.h"
#include "input/level_form_input.h"
#include "input/mouse.h"
#include "input/palette_input.h"
#include "input/pointer.h"
#include "input/quit_request.h"
#include "view/overlay_state.h"

namespace {

any_key_edges keys;        // what the help has seen of every key
press_edge left_button;    // the left button alone, which turns the page
bool releasing = false;    // closed: the mode waits for every key and button to come up

// Where each place's rows are looked at, as the help names them.
struct place_title {
    command_place place;
    const char *title;
};
constexpr place_title PLACES[] = {
    {command_place::map, "Keys on the map"},
    {command_place::panel, "The tool panel"},
    {command_place::palette, "In the tile palette (T)"},
    {command_place::chooser, "In the chooser of levels (Ctrl+O)"},
};

help_section section_of(const char *title, help_rows rows)
{
    help_section s{title, {}};
    for (int i = 0; i < rows.count; ++i)
        s.entries.push_back({rows.rows[i].trigger_name, rows.rows[i].description});
    return s;
}

help_text help_now()
{
    help_text text;
    const command_table table = all_commands();
    for (const place_title &p : PLACES) {
        help_section s{p.title, {}};
        for (int i = 0; i < table.count; ++i)
            if (table.rows[i].place == p.place)
                s.entries.push_back({table.rows[i].trigger_name, table.rows[i].description});
        text.sections.push_back(s);
        // The pointer's rows are not in the table, so their sections are put in right behind the
        // place they belong to.
        if (p.place == command_place::map)
            text.sections.push_back(section_of("The pointer on the map", pointer_help()));
        if (p.place == command_place::palette)
            text.sections.push_back(section_of("The pointer in the tile palette", palette_pointer_help()));
    }
    text.sections.push_back(section_of("In the new level's form (Ctrl+N)", form_key_help()));
    return text;
}

void turn_page(int pages)
{
    const int count = help_page_count(help_content);
    // A negative number leaves a negative remainder, so count is added and the remainder taken
    // again: one page back from page 0 of 3 gives -1, then 2, the last page.
    help_page = ((help_page + pages) % count + count) % count;
}

void close_help()
{
    help_shown = false;
    releasing = true;
}

bool help_step()
{
    // A quit ends the mode at once, without the wait for the release.
    if (quit_requested()) {
        help_shown = releasing = false;
        return false;
    }
    if (releasing) {
        releasing = !all_keys_and_buttons_up();
        return releasing;
    }
    if (fresh_key(keys)) {
        close_help();
        return true;
    }
    turn_page(-wheel_notches());
    if (pressed_now(pointer_buttons() == LEFT_BUTTON_ONLY, left_button))
        turn_page(1);
    return true;
}

const input_mode HELP_MODE = {help_step, mode_frame::composed};

}  // namespace

bool open_help()
{
    help_content = help_now();
    help_page = 0;
    help_shown = true;
    releasing = false;
    // The key that opened the help may still be down; noted here, it does not count as the fresh
    // key that closes it.
    note_all_keys(keys);
    pressed_now(pointer_buttons() == LEFT_BUTTON_ONLY, left_button);
    begin_mode(HELP_MODE);
    return true;
}
