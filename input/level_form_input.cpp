/*
 * One form serves two uses, told apart by form_object: 0 asks for a new level's name, width and
 * height, any other value is the id of the object whose name and type are edited. The openers must
 * set form_object and the texts before show_form, whose note_name reads them. From then on
 * form_step feeds the typed keys in order to take_key, which edits the current field, changes
 * fields, or finishes; once closed, the mode waits in releasing.
 */
#include "input/level_form_input.h"

#include <allegro.h>

#include <cstdlib>
#include <string>

#include "input/any_key.h"
#include "input/held_keys.h"
#include "input/input_mode.h"
#include "input/level_switch.h"
#include "input/quit_request.h"
#include "input/typed_keys.h"
#include "io/printable_text.h"
#include "map/level_choices.h"
#include "map/level_folder.h"
#include "map/object_edit.h"
#include "map/open_level.h"
#include "view/overlay_state.h"

namespace {

// The width and the type share slot 1 of form_text, as a form has only one of them.
constexpr int NAME_FIELD = 0, WIDTH_FIELD = 1, HEIGHT_FIELD = 2, TYPE_FIELD = 1;
constexpr int SUGGESTED_SIDE = PLAIN_LEVEL_SIDE;  // the size the form starts with, across and down
constexpr int FIRST_PRINTABLE = 0x20;

const help_row FORM_KEYS[] = {
    {"typing", "the name, or the width or height in digits"},
    {"Tab / Shift+Tab", "the next / previous field"},
    {"Backspace", "take back the last character"},
    {"Enter", "make the level and open it; it is written at its first save (an object's form: give it the name and type)"},
    {"Escape", "close the form, nothing made"},
};

bool releasing = false;  // closed: the mode waits for every key and button to come up

void close_form()
{
    form_shown = false;
    releasing = true;
}

std::string where_shown(const std::string &path)
{
    const std::string folder = folder_of(path);
    return "saved as " + escaped(name_in_folder(path)) + " in " + (folder.empty() ? "this folder" : escaped(folder));
}

// Only a name that holds no folder of its own names a file in this one.
void note_name()
{
    if (form_object) {
        form_saved_as = std::string();
        return;
    }
    const std::string &name = form_text[NAME_FIELD];
    form_saved_as = name.empty() || name.find('/') != std::string::npos ? "" : where_shown(new_level_path(name));
}

// The last character, all of its UTF-8 bytes.
void take_back(std::string &text)
{
    while (!text.empty()) {
        const unsigned char last = static_cast<unsigned char>(text.back());
        text.pop_back();
        // Bytes of the form 10xxxxxx continue a character, so the loop ends at the byte that
        // starts it: of the two bytes C3 A9, A9 goes first, then C3 ends it.
        if ((last & 0xc0) != 0x80)
            break;
    }
}

void add_character(int c)
{
    std::string &text = form_text[form_field];
    if (form_field != NAME_FIELD && !form_object) {
        if (c >= '0' && c <= '9' && text.size() < size_t(FORM_NUMBER_MAX))
            text += char(c);
        return;
    }
    // usetc writes no closing zero; the zeroed buffer supplies it.
    char bytes[8] = {};
    usetc(bytes, c);
    // The limit counts bytes, not characters, and a character that does not fit whole is left out
    // whole.
    if (text.size() + std::string(bytes).size() <= size_t(FORM_NAME_MAX))
        text += bytes;
}

void make_new_level()
{
    form_refusal = new_level_name_refusal(form_text[NAME_FIELD]);
    if (form_refusal.empty())
        form_refusal = new_level_size_refusal(form_text[WIDTH_FIELD], form_text[HEIGHT_FIELD]);
    // The form stays open with its texts, so the user can correct them.
    if (!form_refusal.empty())
        return;
    // atoi reports no error and reads an empty text as 0, so the texts are converted only after
    // the size check has passed them.
    const int width = std::atoi(form_text[WIDTH_FIELD].c_str()), height = std::atoi(form_text[HEIGHT_FIELD].c_str());
    const level made = make_level(width, height);
    std::string why;
    if (open_other_level(new_level_path(form_text[NAME_FIELD]), &made, why))
        close_form();
    else
        form_refusal = why;
}

// The form keeps the object's id, the one thing of it that no change moves.
void keep_object_names()
{
    name_object(current_level(), object_with_id(current_level(), form_object), form_text[NAME_FIELD],
                form_text[TYPE_FIELD]);
    close_form();
}

int fields_now() { return form_object ? OBJECT_FORM_FIELDS : FORM_FIELDS; }

void take_key(const typed_key &k)
{
    switch (k.scancode) {
    case KEY_ESC: return close_form();
    case KEY_ENTER:
    case KEY_ENTER_PAD: return form_object ? keep_object_names() : make_new_level();
    // Shift+Tab steps back by going forward one less than the number of fields: of three, field 0
    // goes to (0 + 2) % 3 = 2.
    case KEY_TAB: form_field = (form_field + (shift_held() ? fields_now() - 1 : 1)) % fields_now(); return;
    case KEY_BACKSPACE: take_back(form_text[form_field]); break;
    default:
        if (k.character < FIRST_PRINTABLE || k.character == 0x7f)
            return;
        add_character(k.character);
    }
    // Reached only by Backspace or a character for the field; a refusal therefore stays on view
    // through Tab until the user edits.
    form_refusal = std::string();
    note_name();
}

bool form_step()
{
    if (quit_requested()) {
        form_shown = releasing = false;
        return false;
    }
    if (releasing) {
        releasing = !all_keys_and_buttons_up();
        return releasing;
    }
    typed_key k;
    // Takes all keys typed since the last pass, but stops at the one that closes the form and
    // leaves those behind it unread.
    while (form_shown && next_typed_key(k))
        take_key(k);
    // Also true when a key just closed the form, so that the next pass can begin the wait for the
    // release.
    return true;
}

const input_mode FORM_MODE = {form_step, mode_frame::composed};

}  // namespace

static void show_form()
{
    form_field = NAME_FIELD;
    form_refusal = std::string();
    note_name();
    form_shown = true;
    releasing = false;
    // Keys typed before the form opened are dropped ahead of the first step, which begin_mode runs
    // at once, or they would land in the name.
    forget_typed_keys();
    begin_mode(FORM_MODE);
}

bool open_object_form(const level_object &o)
{
    form_object = o.id;
    form_text[NAME_FIELD] = o.name;
    form_text[TYPE_FIELD] = o.type;
    show_form();
    return true;
}

bool open_level_form()
{
    form_object = 0;
    form_text[NAME_FIELD] = std::string();
    form_text[WIDTH_FIELD] = form_text[HEIGHT_FIELD] = std::to_string(SUGGESTED_SIDE);
    show_form();
    return true;
}

help_rows form_key_help() { return {FORM_KEYS, int(sizeof FORM_KEYS / sizeof FORM_KEYS[0])}; }
